/*
 * Turns the --songs list into closed ranges once, so that Keeps only compares numbers. The
 * constructor cuts the list at commas and each item at its first dash, and TakeNumber reads the
 * ends. Ranges may overlap or repeat, since one match is enough.
 */
#include "cli/SongSelection.h"

#include <algorithm>
#include <climits>
#include <string>

#include "cli/Options.h"
#include "messages/Translate.h"
#include "text/Decimal.h"

namespace cli {
namespace {

// A number of a range's end: digits alone, at least 1; a number past any album's count is as good
// as the largest.
bool TakeNumber(std::string_view digits, int& number)
{
    // The empty text needs its own test, because all_of is true for it.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto value = text::ParseDigits(digits);
    // No value, or one of INT_MAX or more, becomes INT_MAX; "0" is read but then refused by the
    // return.
    number = value && *value < INT_MAX ? static_cast<int>(*value) : INT_MAX;
    return number > 0;
}

// Whether the digits write a smaller number than `other`'s, compared before TakeNumber clamps them
// so two ends past any count keep their order.
bool WritesLess(std::string_view digits, std::string_view other)
{
    // "007" becomes "7" and "000" becomes "". The min turns npos into the size, as substr throws
    // for a start past the end.
    const auto significant = [](std::string_view text) {
        return text.substr(std::min(text.find_first_not_of('0'), text.size()));
    };
    digits = significant(digits);
    other = significant(other);
    // Without leading zeros the longer number is the larger, so "9" is less than "10"; at equal
    // length, text order is number order.
    return digits.size() != other.size() ? digits.size() < other.size() : digits < other;
}

}  // namespace

SongSelection::SongSelection(std::string_view list)
{
    const auto refuse = [list] {
        return UsageError(messages::Format(
            messages::Tr("--songs takes song numbers and ranges such as 3, 1,4,7, 2-5, 10- or -3, got '%s'"),
            std::string(list).c_str()));
    };
    std::string_view rest = list;
    do {
        const auto comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // The loop ends on an empty rest, so the empty item after the comma in "3," has to be
        // caught here.
        if (comma != std::string_view::npos && rest.empty())
            throw refuse();
        const auto dash = item.find('-');
        // An end left out keeps its default: "-3" is 1 to 3, and "10-" is 10 to INT_MAX.
        Range range{.first = 1, .last = INT_MAX};
        const bool single = dash == std::string_view::npos;
        const std::string_view first = item.substr(0, dash);
        const std::string_view last = single ? first : item.substr(dash + 1);
        if (single ? !TakeNumber(first, range.first)
                   : (first.empty() && last.empty()) || (!first.empty() && !TakeNumber(first, range.first)) ||
                         (!last.empty() && !TakeNumber(last, range.last)))
            throw refuse();
        if (single)
            range.last = range.first;
        if (!single && !first.empty() && !last.empty() && WritesLess(last, first))
            throw refuse();
        m_ranges.push_back(range);
    } while (!rest.empty());
}

bool SongSelection::Keeps(int number) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [number](const Range& range) { return number >= range.first && number <= range.last; });
}

}  // namespace cli
