#include "cli/TerminalColumns.h"

#include "text/Utf8.h"

namespace cli {
namespace {

bool IsWide(char16_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The columns of one UTF-16 unit: a character of two units counts at its first.
std::size_t UnitColumns(char16_t c)
{
    return IsWide(c) ? 2 : IsLowSurrogate(c) ? 0 : 1;
}

}  // namespace

std::size_t Columns(std::string_view text)
{
    std::size_t columns = 0;
    for (const char16_t c : text::FromUtf8(text))
        columns += UnitColumns(c);
    return columns;
}

std::string FitToColumns(std::string_view text, std::size_t columns)
{
    const std::u16string units = text::FromUtf8(text);
    std::size_t used = 0;
    std::size_t kept = 0;
    for (; kept < units.size(); ++kept) {
        const std::size_t width = UnitColumns(units[kept]);
        if (used + width > columns)
            break;
        used += width;
    }
    // A character of two units goes whole or not at all.
    if (kept > 0 && kept < units.size() && IsLowSurrogate(units[kept]))
        --kept;
    return kept == units.size() ? std::string(text) : text::ToUtf8(std::u16string_view(units).substr(0, kept));
}

}  // namespace cli
