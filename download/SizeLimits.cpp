/*
 * Reads sizes as users type them and words the reasons for which a file is refused. ParseSize and
 * IsZeroSize share SplitSize, so both take the same forms and a caller can tell a zero from a
 * malformed size. SizeRefusal compares before it subtracts, since these numbers are unsigned and a
 * negative result would wrap to a huge one.
 */
#include "download/SizeLimits.h"

#include <cctype>

#include "messages/Translate.h"
#include "text/Decimal.h"

namespace download {
namespace {

constexpr std::uint64_t kLargestSize = 1ULL << 62;

int ShiftOf(char unit)
{
    // toupper is undefined for a negative char, which a byte of UTF-8 text may be.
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
        // Not 0, which is the shift of a size without a unit.
        return -1;
    }
}

std::string Mebibytes(std::uint64_t bytes)
{
    // Rounds down: 1.5 MiB gives "1".
    return std::to_string(bytes >> 20);
}


struct SizeParts {
    std::uint64_t number;
    int shift;  // of the unit: 10 for K
};

// The number and the unit of a size as users write it; none when it is no such thing.
std::optional<SizeParts> SplitSize(std::string_view text)
{
    int shift = 0;
    if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text.back()))) {
        shift = ShiftOf(text.back());
        if (shift < 0)
            return std::nullopt;
        text.remove_suffix(1);
    }
    const auto number = text::ParseDigits(text);
    if (!number)
        return std::nullopt;
    return SizeParts{*number, shift};
}

}  // namespace

std::optional<std::uint64_t> ParseSize(std::string_view text)
{
    const auto parts = SplitSize(text);
    // The limit is shifted down rather than the number up, which could overflow before it was
    // compared. With T the limit is 2^62 >> 40 = 4194304, so "4194304T" passes as exactly 2^62
    // bytes and "4194305T" does not.
    if (!parts || parts->number == 0 || parts->number > (kLargestSize >> parts->shift))
        return std::nullopt;
    return parts->number << parts->shift;
}

bool IsZeroSize(std::string_view text)
{
    const auto parts = SplitSize(text);
    return parts && parts->number == 0;
}

std::optional<std::string> SizeRefusal(std::uint64_t total, std::uint64_t kept, std::uint64_t maxFileBytes,
                                       std::uint64_t freeBytes, std::uint64_t reserve)
{
    using messages::Format;
    using messages::Tr;
    if (total > maxFileBytes)
        return Format(Tr("the file is %s bytes, more than the %s allowed (--max-filesize)"),
                      std::to_string(total).c_str(), std::to_string(maxFileBytes).c_str());
    const std::uint64_t rest = total > kept ? total - kept : 0;
    const std::uint64_t room = freeBytes > reserve ? freeBytes - reserve : 0;
    // The missing amount is above zero, since rest is above room here. With 100 MiB to fetch, 120
    // free and 64 reserved, room is 56 and 100 + 64 - 120 = 44 MiB are missing.
    if (rest > room)
        // The reserve may be larger than the disk: what is missing is what the user has to free.
        return Format(Tr("the file needs %s more bytes, but the disk has %s bytes free and %s MiB must stay free: "
                         "%s bytes are missing"),
                      std::to_string(rest).c_str(), std::to_string(freeBytes).c_str(), Mebibytes(reserve).c_str(),
                      std::to_string(rest + reserve - freeBytes).c_str());
    return std::nullopt;
}

std::string GrewTooLarge(std::uint64_t maxFileBytes)
{
    return messages::Format(messages::Tr("the file grew past the %s bytes allowed (--max-filesize)"),
                            std::to_string(maxFileBytes).c_str());
}

std::string NoRoomLeft(std::uint64_t reserve)
{
    return messages::Format(messages::Tr("the disk has no room left for the file (%s MiB are kept free)"),
                            Mebibytes(reserve).c_str());
}

std::string ReserveReached(std::uint64_t reserve)
{
    return messages::Format(messages::Tr("the free room on the disk, less what the other files being saved still "
                                         "need, is down to the %s MiB that must stay free"),
                            Mebibytes(reserve).c_str());
}

}  // namespace download
