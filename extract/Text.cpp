/*
 * Searches and cuts UTF-16 text by code-unit positions and writes numbers as text. The case-blind
 * search and the cut without a count only prepare their arguments and leave the work to the plain
 * versions.
 */
#include "extract/Text.h"

#include <algorithm>
#include <string>

int Find(std::u16string_view text, std::u16string_view sub, int from)
{
    if (from < 0 || static_cast<std::size_t>(from) > text.size())
        return -1;
    // A `sub` left empty here matches at `from` itself, even at the end of the text.
    sub = sub.substr(0, sub.find(u'\0'));
    const std::u16string_view rest = text.substr(static_cast<std::size_t>(from));
    const std::size_t hit = rest.find(sub);
    if (hit == std::u16string_view::npos)
        return -1;
    // The text ends at its first code unit 0: a match may not reach past it. Only the part
    // already searched is scanned, so repeated searches stay linear.
    if (rest.substr(0, hit + sub.size()).find(u'\0') != std::u16string_view::npos)
        return -1;
    return from + static_cast<int>(hit);
}

std::u16string Mid(std::u16string_view text, int first, int count)
{
    // In long long, because start + size can pass the int range, as with first 5 and count
    // INT32_MAX.
    const long long length = static_cast<long long>(text.size());
    const long long start = std::max(first, 0);
    long long size = std::max(count, 0);
    if (start + size > length)
        size = length - start;
    if (start > length)
        size = 0;
    // substr throws for a start past the end, so an empty piece must not reach it.
    return size <= 0 ? std::u16string() : std::u16string(text.substr(start, size));
}

std::u16string Mid(std::u16string_view text, int first)
{
    return Mid(text, first, static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX)));
}

namespace {

std::u16string LowerAsciiLetters(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& unit : lower) {
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    return lower;
}

}  // namespace

int FindNoCase(std::u16string_view text, std::u16string_view sub, int from)
{
    // Lowering keeps the length, so a hit in the copy is also the position in `text`.
    return Find(LowerAsciiLetters(text), LowerAsciiLetters(sub), from);
}

std::u16string FormatNumber(long long value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}
