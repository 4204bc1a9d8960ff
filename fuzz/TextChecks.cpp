/*
 * Judges UTF-16 and UTF-8 text in one pass from the front. The UTF-8 check takes the length, first
 * bits and lowest permitted value from the lead byte, gathers the bytes that follow and then tests
 * the finished code point.
 */
#include "fuzz/TextChecks.h"

namespace fuzz {
namespace {

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

struct SequenceStart {
    int length;  // bytes in the whole sequence, 0 when the byte starts none
    char32_t bits;  // the code point's bits the lead byte carries
    char32_t smallest;  // the smallest code point this length may encode
};

// Bytes 80 to BF and F8 to FF start no sequence. C0, C1 and F5 to F7 pass here and fail later on
// the code point's value.
SequenceStart Lead(unsigned char byte)
{
    if ((byte & 0xE0) == 0xC0)
        return {2, byte & 0x1Fu, 0x80};
    if ((byte & 0xF0) == 0xE0)
        return {3, byte & 0x0Fu, 0x800};
    if ((byte & 0xF8) == 0xF0)
        return {4, byte & 0x07u, 0x10000};
    return {0, 0, 0};
}

}  // namespace

bool HasLoneSurrogate(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Steps over the low half of a pair, which would otherwise count as lone on the next turn.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
        else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
            return true;
    }
    return false;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const SequenceStart start = Lead(lead);
        // Tested first so that the loop below cannot read past the end.
        if (start.length == 0 || bytes.size() - i < static_cast<std::size_t>(start.length))
            return false;
        char32_t codePoint = start.bits;
        for (int k = 1; k < start.length; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + k]);
            if ((byte & 0xC0) != 0x80)
                return false;
            // E2 82 AC builds up as 2, 0x82, 0x20AC.
            codePoint = (codePoint << 6) | (byte & 0x3Fu);
        }
        // C0 80 gives 0, below 0x80; ED A0 80 gives the surrogate 0xD800; F5 80 80 80 gives
        // 0x140000, too large.
        if (codePoint < start.smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += start.length;
    }
    return true;
}

}  // namespace fuzz
