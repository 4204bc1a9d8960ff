#include "download/SizeLimits.h"

#include <cctype>
#include <charconv>

namespace download {
namespace {

constexpr std::uint64_t kLargestSize = 1ULL << 62;

int ShiftOf(char unit)
{
    switch (std::toupper(static_cast<unsigned char>(unit))) {
    case 'K':
        return 10;
    case 'M':
        return 20;
    case 'G':
        return 30;
    case 'T':
        return 40;
    default:
        return -1;
    }
}

std::string ReserveNote(std::uint64_t reserve)
{
    return " (" + std::to_string(reserve >> 20) + " MiB are kept free)";
}

}  // namespace

std::optional<std::uint64_t> ParseSize(std::string_view text)
{
    int shift = 0;
    if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text.back()))) {
        shift = ShiftOf(text.back());
        if (shift < 0)
            return std::nullopt;
        text.remove_suffix(1);
    }
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number == 0 ||
        number > (kLargestSize >> shift))
        return std::nullopt;
    return number << shift;
}

std::optional<std::string> SizeRefusal(std::uint64_t total, std::uint64_t kept, std::uint64_t maxFileBytes,
                                       std::uint64_t freeBytes, std::uint64_t reserve)
{
    if (total > maxFileBytes)
        return "the file is " + std::to_string(total) + " bytes, more than the " + std::to_string(maxFileBytes) +
               " allowed (--max-filesize)";
    const std::uint64_t rest = total > kept ? total - kept : 0;
    const std::uint64_t room = freeBytes > reserve ? freeBytes - reserve : 0;
    if (rest > room)
        return "the file needs " + std::to_string(rest) + " more bytes, but the disk has " + std::to_string(freeBytes) +
               " bytes free" + ReserveNote(reserve);
    return std::nullopt;
}

std::string GrewTooLarge(std::uint64_t maxFileBytes)
{
    return "the file grew past the " + std::to_string(maxFileBytes) + " bytes allowed (--max-filesize)";
}

std::string NoRoomLeft(std::uint64_t reserve)
{
    return "the disk has no room left for the file" + ReserveNote(reserve);
}

}  // namespace download
