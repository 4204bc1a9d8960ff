#pragma once

#include <string_view>

namespace cli {

// A progress display that keeps one line open on a terminal and rewrites it in place.
class ProgressLine {
public:
    virtual ~ProgressLine() = default;
    // Writes `line` and a line break where the open line stands, erasing it, then draws the open
    // line again below, so that no other line tears it. From any thread.
    virtual void WriteAbove(std::string_view line) = 0;
};

}  // namespace cli
