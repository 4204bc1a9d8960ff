#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Decodes UTF-8 to UTF-16 as one continuous stream fed in pieces, so that a character whose
// bytes arrive in two pieces is decoded whole. Malformed bytes become U+FFFD, one for each
// maximal ill-formed subsequence, and decoding goes on.
class Utf8Decoder {
public:
    void Feed(std::string_view bytes, std::u16string& out);
    // Ends the stream: an unfinished sequence at its end becomes U+FFFD.
    void Finish(std::u16string& out);

private:
    void Start(unsigned char byte, std::u16string& out);

    char32_t m_codePoint = 0;
    int m_pending = 0;  // continuation bytes still expected
    unsigned char m_lower = 0x80;
    unsigned char m_upper = 0xBF;
};

// Appends one code point, above U+FFFF as a surrogate pair.
void AppendCodePoint(char32_t codePoint, std::u16string& out);

std::u16string FromUtf8(std::string_view bytes);
// The first `units` code units (fewer when the bytes end first) of FromUtf8(bytes), decoding no
// more bytes than they take: a short piece of a long text.
std::u16string FromUtf8Prefix(std::string_view bytes, std::size_t units);
// Lone surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace text
