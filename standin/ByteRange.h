#pragma once

#include <cstddef>
#include <string_view>

namespace standin {

// The part of a file a Range header asks for, as a file host that serves one range at a time
// reads it.
struct ByteRange {
    enum class Kind {
        Whole,  // no header, or one this host ignores: the whole file, 200
        Part,  // bytes `first` to `last`, both included, 206
        Unsatisfiable,  // starts at or past the end, 416
    };
    Kind kind = Kind::Whole;
    std::size_t first = 0;
    std::size_t last = 0;

    std::size_t Length() const { return last - first + 1; }
    bool operator==(const ByteRange&) const = default;
};

// Reads "bytes=N-", "bytes=N-M" (M cut at the file's end) and "bytes=-K" (the last K bytes) for a
// file of `size` bytes. A header that is none of these (a list of ranges, another unit, M before
// N, a number too large to hold, a blank) is ignored, as many servers do.
ByteRange ReadRangeHeader(std::string_view header, std::size_t size);

}  // namespace standin
