#include "download/BodyUse.h"

#include <cctype>
#include <string_view>

#include "download/ResumeRecord.h"
#include "messages/Translate.h"
#include "text/Decimal.h"

namespace download {
namespace {

using messages::Format;
using messages::Tr;

bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// "bytes */200": the length a 416 answer gives.
std::optional<std::uint64_t> UnsatisfiedTotal(const std::string& header)
{
    std::string_view text = header;
    if (!TakePrefix(text, "bytes */"))
        return std::nullopt;
    const auto total = text::TakeDigits(text);
    return text.empty() ? total : std::nullopt;
}

bool IsText(const std::string& contentType)
{
    std::string lower;
    for (const char c : contentType)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return lower.starts_with("text/") || lower.find("html") != std::string::npos;
}

BodyDecision Refused(std::string reason)
{
    return {.use = BodyUse::Refuse, .reason = std::move(reason)};
}

BodyDecision RefusedStartingOver(std::string reason)
{
    return {.use = BodyUse::Refuse, .reason = std::move(reason), .startOver = true};
}

BodyDecision Kept(BodyUse use, std::uint64_t total, const net::StreamHead& head, std::uint64_t offset)
{
    // A body longer or shorter than the piece it claims to be is not that piece.
    if (head.contentLength && *head.contentLength != total - offset)
        return RefusedStartingOver(Format(Tr("announced length %s does not fit the file's %s bytes"),
                                          std::to_string(*head.contentLength).c_str(), std::to_string(total).c_str()));
    return {.use = use, .total = total};
}

// Whether a file of `total` bytes can be the one the kept bytes belong to.
bool OfTheKeptLength(std::uint64_t total, std::optional<std::uint64_t> keptTotal)
{
    return !keptTotal || total == *keptTotal;
}

}  // namespace

std::optional<ContentRange> ParseContentRange(const std::string& header)
{
    std::string_view text = header;
    if (!TakePrefix(text, "bytes "))
        return std::nullopt;
    const auto first = text::TakeDigits(text);
    if (!first || !TakePrefix(text, "-"))
        return std::nullopt;
    const auto last = text::TakeDigits(text);
    if (!last || !TakePrefix(text, "/"))
        return std::nullopt;
    const auto total = text::TakeDigits(text);
    if (!total || !text.empty() || *first > *last || *last >= *total)
        return std::nullopt;
    return ContentRange{*first, *last, *total};
}

BodyDecision DecideBodyUse(std::uint64_t offset, const net::StreamHead& head, std::string_view validator,
                           std::optional<std::uint64_t> keptTotal)
{
    // A 416 comes with an error page of its own: only its Content-Range counts. It is believed over
    // an earlier answer's length, which is the one that lied when a body ended short of it.
    const auto unsatisfied = head.status == 416 && offset > 0 ? UnsatisfiedTotal(head.contentRange) : std::nullopt;
    if (unsatisfied == offset)
        return {.use = BodyUse::AlreadyWhole, .total = offset};
    // More kept than the server's whole file (a crash while a head was inserted in place leaves
    // that): the kept bytes are no file of the server's, and only starting over can end it.
    if (unsatisfied && *unsatisfied < offset)
        return RefusedStartingOver(Format(Tr("the %s bytes kept are longer than the server's file of %s bytes"),
                                          std::to_string(offset).c_str(), std::to_string(*unsatisfied).c_str()));
    if (IsText(head.contentType))
        return Refused(Format(Tr("the server sent a page (%s), not the file"), head.contentType.c_str()));
    if (head.status != 200 && head.status != 206)
        return Refused(Format(Tr("status %d"), head.status));
    // A body whose length cannot be read cannot be told whole from cut short.
    if (head.lengthUnreadable)
        return Refused(Tr("the server's Content-Length is no length"));
    if (head.status == 200)
        return {.use = BodyUse::FromStart, .total = head.contentLength};
    const auto range = ParseContentRange(head.contentRange);
    if (!range || range->last + 1 != range->total)
        return RefusedStartingOver(
            Format(Tr("a piece other than the rest of the file (%s)"), head.contentRange.c_str()));
    if (range->first == 0)
        return Kept(BodyUse::FromStart, range->total, head, 0);
    if (range->first != offset)
        return RefusedStartingOver(Format(Tr("a piece from byte %s instead of %s"),
                                          std::to_string(range->first).c_str(), std::to_string(offset).c_str()));
    // The rest of another file than the one whose head is kept would make a mix of the two. A file
    // of another length is another file, whatever the validators say (a server may send none).
    if ((!validator.empty() && !ValidatorOf(head).empty() && ValidatorOf(head) != validator) ||
        !OfTheKeptLength(range->total, keptTotal))
        return RefusedStartingOver(Tr("the file changed on the server"));
    return Kept(BodyUse::Append, range->total, head, offset);
}

}  // namespace download
