#pragma once

#include <string>
#include <string_view>

namespace standin {

// The Content-Type of every page the stand-in serves.
inline constexpr const char* kHtml = "text/html; charset=utf-8";

// Escapes text for HTML content and attribute values; UTF-8 passes unchanged.
std::string EscapeHtml(std::string_view text);

// Writes a song name as the service's song pages do: ASCII letters, digits and blanks stay,
// "'" becomes "&#39;", "&" "&amp;", every other character a decimal reference ("夜" is "&#22812;").
// Bytes that are not UTF-8 are written as U+FFFD ("&#65533;"), as the program would read them.
std::string AsCharacterReferences(std::string_view utf8);

// What a broken page carries besides its text: bytes that are not UTF-8 (a three-byte sequence
// cut after two bytes, 0xFF, an overlong lead byte and a lone continuation byte: four U+FFFD once
// decoded), and NUL bytes, with which the program's searches end.
inline constexpr std::string_view kMalformedUtf8 = "\xE6\x97\xFF\xC0\xAF";
inline constexpr std::string_view kNulBytes{"\0\0\0", 3};

// A whole page: the head every page of the service shares, with `title` escaped, then `body`.
std::string HtmlDocument(std::string_view title, std::string_view body);

// The page of an error answer: "错误 404" as its title and heading.
std::string ErrorPage(int status);

}  // namespace standin
