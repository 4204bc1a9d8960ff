#include "download/RetryAfter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>

#include "text/Blanks.h"
#include "text/Decimal.h"

namespace download {
namespace {

// More than any wait a server may ask for; larger numbers are read as this, never as an overflow.
constexpr std::int64_t kLongestSeconds = 10LL * 365 * 24 * 3600;

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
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
    const auto day = text::ParseDigits(text.substr(5, 2));
    const auto month = MonthIndex(text.substr(8, 3));
    const auto year = text::ParseDigits(text.substr(12, 4));
    const auto hour = text::ParseDigits(text.substr(17, 2));
    const auto minute = text::ParseDigits(text.substr(20, 2));
    const auto second = text::ParseDigits(text.substr(23, 2));
    if (!day || !month || !year || !hour || !minute || !second || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
        *second > 60)
        return std::nullopt;
    // Each has at most four digits. A day past its month's end counts on into the next, as timegm
    // would have it.
    namespace chrono = std::chrono;
    const chrono::sys_days date =
        chrono::sys_days(chrono::year_month_day(chrono::year(static_cast<int>(*year)),
                                                chrono::month(static_cast<unsigned>(*month + 1)), chrono::day(1))) +
        chrono::days(*day - 1);
    const auto time = date + chrono::hours(*hour) + chrono::minutes(*minute) + chrono::seconds(*second);
    return static_cast<std::time_t>(time.time_since_epoch().count());
}

}  // namespace

std::optional<std::chrono::seconds> ParseRetryAfter(std::string_view value, std::chrono::system_clock::time_point now)
{
    value = text::TrimmedBlanks(value);
    if (AllDigits(value)) {
        // Digits that pass 64 bits ask for longer than the longest wait too.
        const std::uint64_t seconds = text::ParseDigits(value).value_or(kLongestSeconds);
        return std::chrono::seconds(std::min<std::uint64_t>(seconds, kLongestSeconds));
    }
    const auto date = ParseHttpDate(value);
    if (!date)
        return std::nullopt;
    // In seconds: a date centuries ahead would overflow the clock's finer units.
    const std::int64_t nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return std::chrono::seconds(std::clamp<std::int64_t>(*date - nowSeconds, 0, kLongestSeconds));
}

}  // namespace download
