/*
 * Assembles the service's pages and offers two ways to write text into them: plain escaping, which
 * touches only the characters HTML gives a meaning, and numeric references for nearly everything.
 * A page's title is escaped on the way in but its body is inserted as it stands, so callers escape
 * what they put there.
 */
#include "standin/Html.h"

#include <cctype>

#include "text/Utf8.h"

namespace standin {
namespace {

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

// Works in a single pass, so the "&" of a reference just written is not escaped again; text that
// is already escaped is, "&amp;" becoming "&amp;amp;".
std::string EscapeHtml(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string AsCharacterReferences(std::string_view utf8)
{
    // Decoded as the program decodes pages: bytes that are not UTF-8 become U+FFFD.
    const std::u16string decoded = text::FromUtf8(utf8);
    std::string written;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        char32_t c = decoded[i];
        // The pair D83C DFB5 gives 0x10000 + 0xF000 + 0x3B5 = 0x1F3B5, written as "&#127925;"; the
        // increment of i skips the low half.
        if (IsHighSurrogate(decoded[i]))  // decoding leaves no lone surrogate: a low one follows
            c = 0x10000 + ((c - 0xD800) << 10) + (decoded[++i] - 0xDC00);
        // The range test comes first because isalnum is defined only for unsigned char values and
        // EOF.
        if (c < 0x80 && (std::isalnum(static_cast<int>(c)) || c == ' '))
            written += static_cast<char>(c);
        else if (c == '&')
            written += "&amp;";
        else
            written += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
    return written;
}

std::string HtmlDocument(std::string_view title, std::string_view body)
{
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
                       "<title>";
    page += EscapeHtml(title);
    page += "</title>\n</head>\n<body>\n";
    page += body;
    page += "</body>\n</html>\n";
    return page;
}

std::string ErrorPage(int status)
{
    const std::string title = "错误 " + std::to_string(status);
    return HtmlDocument(title, "<h1>" + EscapeHtml(title) + "</h1>\n");
}

}  // namespace standin
