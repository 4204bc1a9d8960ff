#pragma once

#include <string_view>
#include <vector>

namespace cli {

// --songs: the songs of each album to keep, by their numbers counted from 1: "3", "2-5", "10-" (to
// the end), "-3" (the first three), joined by commas. A number past an album's count keeps nothing.
class SongSelection {
public:
    // Throws UsageError naming the list when it is not one: an empty item, 0, a range that ends
    // before it starts, anything but digits, "-" and ",".
    explicit SongSelection(std::string_view list);

    bool Keeps(int number) const;

private:
    struct Range {
        int first;
        int last;
    };
    std::vector<Range> m_ranges;
};

}  // namespace cli
