#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace cli {

// The line a progress display keeps open on a terminal, each line after a label ("[album 2/5] "
// when the command runs several albums): drawn in place with "\r", other lines written above it,
// and ended when it goes. Not locked: the display that owns it locks around every call.
class OpenLine {
public:
    // The terminal's width, asked at each draw (a terminal may be resized); 0 when unknown.
    using Width = std::size_t (*)();

    // With `width`, an open line is cut to fit one row: a line that wraps would leave a row behind
    // at each redraw, since "\r" goes back to the start of the last row only.
    OpenLine(std::ostream& terminal, std::string label, Width width = nullptr)
        : m_terminal(terminal), m_label(std::move(label)), m_width(width)
    {
    }
    // A line left open (by an error, say) is ended.
    ~OpenLine();
    OpenLine(const OpenLine&) = delete;
    OpenLine& operator=(const OpenLine&) = delete;

    // Draws `text` after the label over the open line; `eraseRest` erases what a longer line
    // before it left, `ended` ends the line with "\n".
    void Draw(std::string_view text, bool eraseRest, bool ended);
    // `text` after the label as a line of its own, with no line open.
    void WriteLine(std::string_view text);
    // `line` as it is, in place of the open line (erased) when there is one. True when there was:
    // the owner then draws the open line again below.
    [[nodiscard]] bool WriteAbove(std::string_view line);

    bool IsOpen() const { return m_open; }
    // What the open line shows after the label.
    const std::string& Shown() const { return m_shown; }

private:
    std::ostream& m_terminal;
    const std::string m_label;
    const Width m_width;
    bool m_open = false;
    std::string m_shown;
};

}  // namespace cli
