#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace text {

// A whole decimal number from `min` to `max` written with digits alone ("8", "0600"), or nothing:
// no sign, no blank, no unit, nothing out of range.
std::optional<int> ParseDecimal(std::string_view digits, int min, int max);

// A whole decimal number written with digits alone ("0", "0600") that 64 bits hold, or nothing:
// no sign, no blank, nothing before or after the digits.
std::optional<std::uint64_t> ParseDigits(std::string_view digits);

// The decimal number the digits at the front of `text` write, dropped from there ("12-34" gives 12
// and leaves "-34"); nothing, `text` left as it was, when it starts with no digit or the number
// passes 64 bits.
std::optional<std::uint64_t> TakeDigits(std::string_view& text);

}  // namespace text
