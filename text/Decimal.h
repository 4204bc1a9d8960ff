#pragma once

#include <optional>
#include <string_view>

namespace text {

// A whole decimal number from `min` to `max` written with digits alone ("8", "0600"), or nothing:
// no sign, no blank, no unit, nothing out of range.
std::optional<int> ParseDecimal(std::string_view digits, int min, int max);

}  // namespace text
