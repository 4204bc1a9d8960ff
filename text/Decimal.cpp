#include "text/Decimal.h"

#include <charconv>

namespace text {

std::optional<int> ParseDecimal(std::string_view digits, int min, int max)
{
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || stop != end || value < min || value > max)
        return std::nullopt;
    return value;
}

}  // namespace text
