// The real program on a virtual X display: its top-level window "Sorvane" appears, and the
// program runs until it is told to end. Requests, if any, go to a closed loopback port. Run by
// xvfb-run-test.sh, which gives the test an X server of its own.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>

#include <chrono>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/ProxyEnvironment.h"

namespace {

using namespace std::chrono_literals;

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
    for (const std::string_view tool : {SORVANE_XWININFO, SORVANE_XPROP})
        ASSERT_FALSE(tool.ends_with("-NOTFOUND")) << tool << ": scripts/setup.sh installs the X tools";
    const char* const displayVariable = std::getenv("DISPLAY");
    ASSERT_TRUE(displayVariable && *displayVariable)
        << "no X display: run this test through tests/app/xvfb-run-test.sh, which starts Xvfb";
    const std::string display = displayVariable;
    const LoopbackSocket closed = BindLoopback();
    const std::string proxy = LoopbackProxy(closed.port);
    ChildProcess program(SORVANE_PROGRAM, {}, {"DISPLAY=" + display, ProxyVariable(proxy), "https_proxy=" + proxy},
                         ErrorStream::Inherited);

    std::string window;
    for (int look = 0; look < 300 && window.empty() && program.IsRunning(); ++look) {  // 30 s on a loaded machine
        window = SorvaneWindow(display);
        if (window.empty())
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window.empty()) << "no window titled \"Sorvane\" appeared";

    const Finished title =
        RunProgram(SORVANE_XPROP, {"-id", window, "_NET_WM_NAME", "WM_NAME"}, {"DISPLAY=" + display});
    EXPECT_EQ(title.out, "_NET_WM_NAME(UTF8_STRING) = \"Sorvane\"\nWM_NAME(STRING) = \"Sorvane\"\n");
    EXPECT_EQ(program.Stop(), 128 + SIGTERM) << "sorvane ended on its own";
}

}  // namespace
