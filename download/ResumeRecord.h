#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/StreamTransfer.h"

namespace download {

// What a .part file keeps of the file it holds, so that a later run resumes it only while the
// server still has that file: its address and its validator, the ETag when the server gave one,
// else its Last-Modified date. A .part without one, or with one that does not match, starts over.
struct ResumeRecord {
    std::string link;
    std::string validator;

    bool operator==(const ResumeRecord&) const = default;
};

// The validator of an answer: its ETag, else its Last-Modified date; empty when it has neither.
std::string ValidatorOf(const net::StreamHead& head);

// The record as it is kept: "sorvane-resume 1\nlink LINK\nvalidator VALIDATOR\n". None when it
// cannot be kept whole: an empty validator, or a line break or NUL in either text.
std::optional<std::string> FormatResumeRecord(const ResumeRecord& record);
// The record FormatResumeRecord wrote; none for anything else (another version, a missing or
// empty field, a line more or less, bytes cut off).
std::optional<ResumeRecord> ParseResumeRecord(std::string_view bytes);

}  // namespace download
