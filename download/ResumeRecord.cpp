/*
 * Turns a resume record into bytes and back, strictly enough that whatever ParseResumeRecord
 * accepts is what FormatResumeRecord would write for it. Both rely on kHead and FitsOnALine, and
 * parsing eats the view from the front, so the order of the lines is fixed.
 */
#include "download/ResumeRecord.h"

namespace download {
namespace {

constexpr std::string_view kHead = "sorvane-resume 1\n";

bool FitsOnALine(std::string_view text)
{
    // The length 3 keeps the NUL in the set; without it the literal would end there.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The value of the line "NAME VALUE\n" at the front of `bytes`, which then starts after it.
std::optional<std::string> TakeLine(std::string_view& bytes, std::string_view name)
{
    // The size test comes before the index, which would otherwise pass the end when the name is
    // all that is left.
    if (!bytes.starts_with(name) || bytes.substr(name.size()).empty() || bytes[name.size()] != ' ')
        return std::nullopt;
    const auto end = bytes.find('\n');
    if (end == std::string_view::npos)
        return std::nullopt;
    // For "link abc\n" the end is 8: 3 bytes from offset 5.
    std::string value(bytes.substr(name.size() + 1, end - name.size() - 1));
    bytes.remove_prefix(end + 1);
    if (value.empty() || !FitsOnALine(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::string ValidatorOf(const net::StreamHead& head)
{
    return head.etag.empty() ? head.lastModified : head.etag;
}

std::optional<std::string> FormatResumeRecord(const ResumeRecord& record)
{
    if (record.link.empty() || record.validator.empty() || !FitsOnALine(record.link) || !FitsOnALine(record.validator))
        return std::nullopt;
    return std::string(kHead) + "link " + record.link + "\nvalidator " + record.validator + "\n";
}

std::optional<ResumeRecord> ParseResumeRecord(std::string_view bytes)
{
    if (!bytes.starts_with(kHead))
        return std::nullopt;
    bytes.remove_prefix(kHead.size());
    auto link = TakeLine(bytes, "link");
    if (!link)
        return std::nullopt;
    auto validator = TakeLine(bytes, "validator");
    if (!validator || !bytes.empty())
        return std::nullopt;
    return ResumeRecord{std::move(*link), std::move(*validator)};
}

}  // namespace download
