/*
 * Collects the header lines of one answer at a time and tells when the final answer's block is
 * complete. A status line drops the fields of the block before it, field lines add to the list,
 * and the blank line decides. For a 302 with a Location and then a 200, the first blank line gives
 * false and the second true.
 */
#include "platform/net/HeaderBlock.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "text/Blanks.h"

namespace net {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, and a plain char
               // can be negative.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool HeaderBlock::Take(std::string_view line)
{
    if (line.size() >= 5 && EqualNoCase(line.substr(0, 5), "HTTP/")) {
        // "HTTP/1.1 302 Found" starts a block.
        const auto space = line.find(' ');
        // from_chars leaves its target alone when it finds no number, so the old status would
        // otherwise survive.
        m_status = 0;
        m_fields.clear();
        if (space != std::string_view::npos)
            std::from_chars(line.data() + space + 1, line.data() + line.size(), m_status);
        return false;
    }
    if (line == "\r\n" || line == "\n")
        return m_status >= 200 && !IsRedirect();
    // Only the first colon splits: "A: b:c" gives the name "A" and the value "b:c".
    const auto colon = line.find(':');
    if (colon != std::string_view::npos)
        m_fields.emplace_back(text::TrimmedBlanks(line.substr(0, colon)), text::TrimmedBlanks(line.substr(colon + 1)));
    return false;
}

bool HeaderBlock::IsRedirect() const
{
    return m_status >= 300 && m_status < 400 && Value("Location").has_value();
}

std::optional<std::string> HeaderBlock::Value(std::string_view name) const
{
    const auto field = std::find_if(m_fields.rbegin(), m_fields.rend(),
                                    [name](const auto& pair) { return EqualNoCase(pair.first, name); });
    if (field == m_fields.rend())
        return std::nullopt;
    return field->second;
}

}  // namespace net
