#include "standin/Html.h"

#include <cctype>

namespace standin {
namespace {

// Decodes one UTF-8 sequence at `pos` and moves past it. Bytes that start no valid sequence
// come back one by one as their own values; the catalogue is meant to hold valid UTF-8.
char32_t TakeCodePoint(std::string_view utf8, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(utf8[pos++]);
    const int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (continuation == 0 || pos + continuation > utf8.size())
        return lead;
    char32_t codePoint = lead & (0x3F >> continuation);
    for (int i = 0; i < continuation; ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[pos++]) & 0x3F);
    return codePoint;
}

}  // namespace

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
    std::string written;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = TakeCodePoint(utf8, pos);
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

}  // namespace standin
