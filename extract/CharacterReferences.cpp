/*
 * Replaces the character references in a text with the characters they name. Ordinary units are
 * copied one by one; at each "&" the numeric form is tried first, then the named ones. Both
 * helpers look only at the start of the view they get and say how many units to skip. Output is
 * not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
 */
#include "extract/CharacterReferences.h"

#include <array>
#include <optional>
#include <string_view>

#include "text/Utf8.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char32_t kLargestCodePoint = 0x10FFFF;

struct Decoded {
    char32_t codePoint;
    std::size_t length;  // code units the reference takes, "&" through ";"
};

struct NamedReference {
    std::u16string_view name;
    char16_t character;
};

constexpr std::array<NamedReference, 5> kNamedReferences{{
    {u"&amp;", u'&'},
    {u"&lt;", u'<'},
    {u"&gt;", u'>'},
    {u"&quot;", u'"'},
    {u"&apos;", u'\''},
}};

std::optional<unsigned> DigitValue(char16_t unit, unsigned base)
{
    // 16 is a digit in neither base, so a unit outside the three ranges fails the check below, as
    // "a" (10) does in base 10.
    unsigned value = 16;
    if (unit >= u'0' && unit <= u'9')
        value = unit - u'0';
    else if (unit >= u'a' && unit <= u'f')
        value = unit - u'a' + 10;
    else if (unit >= u'A' && unit <= u'F')
        value = unit - u'A' + 10;
    if (value >= base)
        return std::nullopt;
    return value;
}

// "&#" digits ";" or "&#x" hex digits ";" at the start of `text`.
std::optional<Decoded> NumericReference(std::u16string_view text)
{
    if (text.size() < 4 || text[0] != u'&' || text[1] != u'#')
        return std::nullopt;
    const bool hex = text[2] == u'x' || text[2] == u'X';
    const unsigned base = hex ? 16 : 10;
    std::size_t i = hex ? 3 : 2;
    const std::size_t firstDigit = i;
    // Growth stops above 0x10FFFF, so the value peaks at 0x10FFFF * 16 + 15 and fits 32 bits
    // however many digits follow.
    char32_t value = 0;
    for (; i < text.size(); ++i) {
        const auto digit = DigitValue(text[i], base);
        if (!digit)
            break;
        // Past the largest code point the exact value no longer matters.
        value = value > kLargestCodePoint ? value : value * base + *digit;
    }
    // Rejects "&#x;" (no digits), "&#65" (text ends) and "&#65 " (no semicolon).
    if (i == firstDigit || i == text.size() || text[i] != u';')
        return std::nullopt;
    const bool usable = value != 0 && value <= kLargestCodePoint && (value < 0xD800 || value > 0xDFFF);
    // `i` stands on the ";": for "&#65;" it is 4, and the length is 5.
    return Decoded{usable ? value : kReplacement, i + 1};
}

std::optional<Decoded> NamedReferenceAt(std::u16string_view text)
{
    for (const NamedReference& named : kNamedReferences) {
        if (text.starts_with(named.name))
            return Decoded{named.character, named.name.size()};
    }
    return std::nullopt;
}

}  // namespace

std::u16string DecodeNumericEntities(const std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    const std::u16string_view view(text);
    std::size_t i = 0;
    while (i < view.size()) {
        if (view[i] != u'&') {
            out.push_back(view[i++]);
            continue;
        }
        const std::u16string_view rest = view.substr(i);
        auto decoded = NumericReference(rest);
        if (!decoded)
            decoded = NamedReferenceAt(rest);
        // Only the "&" is copied and the scan resumes right after it, so "&&lt;" gives "&<".
        if (!decoded) {
            out.push_back(view[i++]);
            continue;
        }
        text::AppendCodePoint(decoded->codePoint, out);
        i += decoded->length;
    }
    return out;
}
