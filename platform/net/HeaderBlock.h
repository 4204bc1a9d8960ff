#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// The header block of the answer being received, line by line as libcurl hands the lines over.
// A transfer may see several blocks: interim answers (1xx) and redirects that libcurl follows
// come before the final answer's.
class HeaderBlock {
public:
    // Takes one line, "\r\n" included. True when the line ended the final answer's block: its
    // status is 200 or more and it is no redirect.
    bool Take(std::string_view line);

    // The status of the block being received, or of the last one; 0 before any status line.
    int Status() const { return m_status; }
    // The block asks to go elsewhere: a 3xx status with a Location.
    bool IsRedirect() const;
    // The last value of the header `name` (any case) in the block, blanks trimmed.
    std::optional<std::string> Value(std::string_view name) const;
    // Every value of the header `name` in the block, in order, blanks trimmed.
    std::vector<std::string> Values(std::string_view name) const;

private:
    int m_status = 0;
    std::vector<std::pair<std::string, std::string>> m_fields;
};

}  // namespace net
