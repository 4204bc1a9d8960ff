#include "download/RetryAfter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <ctime>

#include "text/Blanks.h"

namespace download {
namespace {

// More than any wait a server may ask for; larger numbers are read as this, never as an overflow.
constexpr std::int64_t kLongestSeconds = 10LL * 365 * 24 * 3600;

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<int> Number(std::string_view text)
{
    int value = 0;
    if (!AllDigits(text) || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return std::nullopt;
    return value;
}

std::optional<int> MonthIndex(std::string_view name)
{
    constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (kMonths[i] == name)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// "Sun, 06 Nov 1994 08:49:37 GMT", the one form HTTP servers send (IMF-fixdate).
std::optional<std::time_t> ParseHttpDate(std::string_view text)
{
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    const auto day = Number(text.substr(5, 2));
    const auto month = MonthIndex(text.substr(8, 3));
    const auto year = Number(text.substr(12, 4));
    const auto hour = Number(text.substr(17, 2));
    const auto minute = Number(text.substr(20, 2));
    const auto second = Number(text.substr(23, 2));
    if (!day || !month || !year || !hour || !minute || !second || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
        *second > 60)
        return std::nullopt;
    std::tm time{};
    time.tm_mday = *day;
    time.tm_mon = *month;
    time.tm_year = *year - 1900;
    time.tm_hour = *hour;
    time.tm_min = *minute;
    time.tm_sec = *second;
    return ::timegm(&time);
}

}  // namespace

std::optional<std::chrono::seconds> ParseRetryAfter(std::string_view value, std::chrono::system_clock::time_point now)
{
    value = text::TrimmedBlanks(value);
    if (AllDigits(value)) {
        std::int64_t seconds = 0;
        const auto result = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (result.ec != std::errc() || seconds > kLongestSeconds)
            seconds = kLongestSeconds;
        return std::chrono::seconds(seconds);
    }
    const auto date = ParseHttpDate(value);
    if (!date)
        return std::nullopt;
    // In seconds: a date centuries ahead would overflow the clock's finer units.
    const std::int64_t nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return std::chrono::seconds(std::clamp<std::int64_t>(*date - nowSeconds, 0, kLongestSeconds));
}

}  // namespace download
