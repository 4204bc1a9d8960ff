/*
 * Turns a Range header into one span of bytes with both ends included, answering what it cannot
 * read with the whole file and a start past the end with Unsatisfiable.
 */
#include "standin/ByteRange.h"

#include <optional>

#include "text/Decimal.h"

namespace standin {
namespace {

ByteRange Part(std::size_t first, std::size_t last)
{
    return {ByteRange::Kind::Part, first, last};
}

}  // namespace

ByteRange ReadRangeHeader(std::string_view header, std::size_t size)
{
    constexpr std::string_view kUnit = "bytes=";
    const ByteRange whole;
    const ByteRange unsatisfiable{ByteRange::Kind::Unsatisfiable};
    if (!header.starts_with(kUnit))
        return whole;
    header.remove_prefix(kUnit.size());
    const auto dash = header.find('-');
    if (dash == std::string_view::npos)
        return whole;
    const std::string_view start = header.substr(0, dash);
    const std::string_view end = header.substr(dash + 1);
    if (start.empty()) {
        const auto suffix = text::ParseDigits(end);
        if (!suffix)
            return whole;
        // With 3336 bytes, "bytes=-500" gives 2836 to 3335. An empty file is caught first, as size
        // - 1 would wrap.
        return *suffix == 0 || size == 0 ? unsatisfiable : Part(size - std::min(*suffix, size), size - 1);
    }
    const auto first = text::ParseDigits(start);
    const auto last = end.empty() ? std::optional(size - 1) : text::ParseDigits(end);
    // An open range skips the order test, so that "bytes=5000-" on 3336 bytes reaches the next
    // test and is unsatisfiable, not ignored.
    if (!first || !last || (!end.empty() && *last < *first))
        return whole;
    if (*first >= size)
        return unsatisfiable;
    return Part(*first, std::min(*last, size - 1));
}

}  // namespace standin
