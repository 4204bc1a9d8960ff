/*
 * Reads unsigned numbers in layers: TakeDigits consumes the leading digits, ParseDigits demands
 * that nothing is left over, and ParseDecimal adds the range.
 */
#include "text/Decimal.h"

#include <charconv>
#include <utility>

namespace text {

std::optional<int> ParseDecimal(std::string_view digits, int min, int max)
{
    const auto value = ParseDigits(digits);
    // The std::cmp functions compare by value; a plain < would turn a `min` of -1 into the largest
    // 64-bit number and refuse nearly everything.
    if (!value || std::cmp_less(*value, min) || std::cmp_greater(*value, max))
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<std::uint64_t> ParseDigits(std::string_view digits)
{
    const auto value = TakeDigits(digits);
    if (!digits.empty())
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> TakeDigits(std::string_view& text)
{
    // from_chars takes no blank or plus sign, and for an unsigned number no minus sign.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace text
