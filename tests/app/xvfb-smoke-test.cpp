// The real program on a virtual X display: its top-level window "Sorvane" appears, and the
// program runs until it is told to end. Requests, if any, go to a closed loopback port.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackSocket.h"

namespace {

using namespace std::chrono_literals;

// Xvfb on the first free display, which it names on its standard output once it accepts clients.
class VirtualDisplay {
public:
    VirtualDisplay()
        : m_server(SORVANE_XVFB, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
                   ErrorStream::Inherited),
          m_name(":" + m_server.ReadOutLine())
    {
        if (m_name == ":")
            throw std::runtime_error("Xvfb named no display");
    }

    // The value for DISPLAY, ":N".
    const std::string& Name() const { return m_name; }

private:
    ChildProcess m_server;
    std::string m_name;
};

// The id of the top-level window titled "Sorvane" ("0x200006"), or "" while there is none.
std::string SorvaneWindow(const std::string& display)
{
    std::istringstream tree(RunProgram(SORVANE_XWININFO, {"-root", "-tree"}, {"DISPLAY=" + display}).out);
    for (std::string line; std::getline(tree, line);) {
        if (line.find("\"Sorvane\": (") != std::string::npos) {
            std::string id;
            std::istringstream(line) >> id;
            return id;
        }
    }
    return "";
}

TEST(XvfbSmokeTest, TheWindowSorvaneShowsAndStaysUntilTheProgramIsEnded)
{
    for (const std::string_view tool : {SORVANE_XVFB, SORVANE_XWININFO, SORVANE_XPROP})
        ASSERT_FALSE(tool.ends_with("-NOTFOUND")) << tool << ": scripts/setup.sh installs the X tools";
    const VirtualDisplay display;
    const LoopbackSocket closed = BindLoopback();
    const std::string proxy = "http://127.0.0.1:" + std::to_string(closed.port);
    ChildProcess program(SORVANE_PROGRAM, {},
                         {"DISPLAY=" + display.Name(), "http_proxy=" + proxy, "https_proxy=" + proxy},
                         ErrorStream::Inherited);

    std::string window;
    for (int look = 0; look < 300 && window.empty() && program.IsRunning(); ++look) {  // 30 s on a loaded machine
        window = SorvaneWindow(display.Name());
        if (window.empty())
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window.empty()) << "no window titled \"Sorvane\" appeared";

    const Finished title =
        RunProgram(SORVANE_XPROP, {"-id", window, "_NET_WM_NAME", "WM_NAME"}, {"DISPLAY=" + display.Name()});
    EXPECT_EQ(title.out, "_NET_WM_NAME(UTF8_STRING) = \"Sorvane\"\nWM_NAME(STRING) = \"Sorvane\"\n");
    EXPECT_EQ(program.Stop(), 128 + SIGTERM) << "sorvane ended on its own";
}

}  // namespace
