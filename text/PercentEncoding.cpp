/*
 * Turns text into UTF-8 and passes on the bytes IsUnreserved accepts; each other byte becomes "%"
 * and two upper-case hexadecimal digits.
 */
#include "text/PercentEncoding.h"

#include "text/Utf8.h"

namespace text {
bool IsUnreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

std::u16string PercentEncode(std::u16string_view text)
{
    constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size());
    for (const char c : ToUtf8(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            out.push_back(byte);
            continue;
        }
        out.push_back(u'%');
        // High four bits first: "é" is the bytes C3 A9 and becomes "%C3%A9".
        out.push_back(kHexDigits[byte >> 4]);
        out.push_back(kHexDigits[byte & 0x0F]);
    }
    return out;
}

}  // namespace text
