#include "extract/TextSearch.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;

// How many starts the search tests together: enough for the compiler to compare them many at a
// time, few enough that a hit early in a long text costs little.
constexpr std::size_t kBlock = 64;

// The first start from `begin` to before `end` where `sub` stands, one start after another;
// kNotFound when there is none or when a code unit 0 comes first.
std::size_t FindOneByOne(std::u16string_view text, std::u16string_view sub, std::size_t begin, std::size_t end)
{
    for (std::size_t start = begin; start < end; ++start) {
        if (text[start] == 0)
            return kNotFound;
        if (text[start] == sub.front() && text.substr(start, sub.size()) == sub)
            return start;
    }
    return kNotFound;
}

// The first position of `sub` (not empty, without a code unit 0) in `text` before its first code
// unit 0. Each block of starts is first tested as a whole, without an early exit, for a start that
// holds four units of `sub` (its first two, its middle one and its last) and for a 0; only a block
// that has either is looked at start by start. A match needs no test of its own against 0: `sub`
// holds none.
std::size_t FindBeforeZero(std::u16string_view text, std::u16string_view sub)
{
    if (sub.size() > text.size())
        return kNotFound;
    const std::size_t starts = text.size() - sub.size() + 1;
    const std::size_t second = sub.size() > 1 ? 1 : 0;
    const std::size_t middle = sub.size() / 2;
    const std::size_t last = sub.size() - 1;
    std::size_t block = 0;
    for (; block + kBlock <= starts; block += kBlock) {
        const char16_t* units = text.data() + block;
        unsigned candidates = 0;
        unsigned zeros = 0;
        for (std::size_t i = 0; i < kBlock; ++i) {
            candidates |= static_cast<unsigned>(units[i] == sub[0]) &
                          static_cast<unsigned>(units[i + second] == sub[second]) &
                          static_cast<unsigned>(units[i + middle] == sub[middle]) &
                          static_cast<unsigned>(units[i + last] == sub[last]);
            zeros |= static_cast<unsigned>(units[i] == 0);
        }
        if (candidates != 0 || zeros != 0) {
            const std::size_t hit = FindOneByOne(text, sub, block, block + kBlock);
            if (hit != kNotFound || zeros != 0)
                return hit;
        }
    }
    return FindOneByOne(text, sub, block, starts);
}

}  // namespace

int Find(std::u16string_view text, std::u16string_view sub, int from)
{
    if (from < 0 || static_cast<std::size_t>(from) > text.size())
        return -1;
    sub = sub.substr(0, sub.find(u'\0'));
    if (sub.empty())
        return from;
    const std::size_t hit = FindBeforeZero(text.substr(static_cast<std::size_t>(from)), sub);
    return hit == kNotFound ? -1 : from + static_cast<int>(hit);
}

std::u16string Mid(std::u16string_view text, int first, int count)
{
    const long long length = static_cast<long long>(text.size());
    const long long start = std::max(first, 0);
    long long size = std::max(count, 0);
    if (start + size > length)
        size = length - start;
    if (start > length)
        size = 0;
    return size <= 0 ? std::u16string() : std::u16string(text.substr(start, size));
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
    return Find(LowerAsciiLetters(text), LowerAsciiLetters(sub), from);
}

std::u16string FormatNumber(long long value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}
