/*
 * Converts between text and its percent-encoded form, working on UTF-8 bytes. Encoding turns
 * UTF-16 into UTF-8 first and then passes or escapes each byte by the same unreserved test that
 * the checker uses. Writing and checking accept upper-case hex only, while decoding takes either
 * case.
 */
#include "text/PercentEncoding.h"

#include "text/Utf8.h"

namespace text {
namespace {

constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";
constexpr std::string_view kLowerHexDigits = "0123456789abcdef";

// The value of a hex digit of either case; nothing for any other byte.
std::optional<int> HexDigitValue(char c)
{
    // A digit's position in its table is its value, so 'a' and 'A' both give 10.
    for (const std::string_view digits : {kUpperHexDigits, kLowerHexDigits}) {
        if (const auto value = digits.find(c); value != std::string_view::npos)
            return static_cast<int>(value);
    }
    return std::nullopt;
}

bool IsUpperHexDigit(char c)
{
    return kUpperHexDigits.find(c) != std::string_view::npos;
}

}  // namespace

bool IsUnreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

std::u16string PercentEncode(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char c : ToUtf8(text)) {
        // Plain char may be signed; without the cast a byte such as 0xE8 could shift to a negative
        // table index.
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            out.push_back(byte);
            continue;
        }
        out.push_back(u'%');
        out.push_back(kUpperHexDigits[byte >> 4]);
        out.push_back(kUpperHexDigits[byte & 0x0F]);
    }
    return out;
}

bool IsPercentEncoded(std::string_view encoded)
{
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (IsUnreserved(static_cast<unsigned char>(encoded[i])))
            continue;
        // The length test comes first, so a "%" with fewer than two bytes after it fails before
        // they are read.
        if (encoded[i] != '%' || i + 2 >= encoded.size() || !IsUpperHexDigit(encoded[i + 1]) ||
            !IsUpperHexDigit(encoded[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

std::optional<std::string> PercentDecode(std::string_view encoded)
{
    std::string decoded;
    decoded.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            decoded.push_back(encoded[i]);
            continue;
        }
        const auto high = i + 2 < encoded.size() ? HexDigitValue(encoded[i + 1]) : std::nullopt;
        // Looked up only once the high digit is found, which also proves that i + 2 is inside the
        // input. "%4a" gives 4 * 16 + 10 = 74, "J".
        const auto low = high ? HexDigitValue(encoded[i + 2]) : std::nullopt;
        if (!low)
            return std::nullopt;
        decoded.push_back(static_cast<char>(*high * 16 + *low));
        i += 2;
    }
    return decoded;
}

}  // namespace text
