// sorvane-standin [--port N] [--latency MS] [--connect-latency MS] [--rate BYTES_PER_S]
// [--catalogue FILE]: the stand-in music service and its file host on 127.0.0.1.
// Without --catalogue it serves the catalogue installed beside it, or, run from a build folder,
// the source tree's.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/installed/InstalledFile.h"
#include "standin/CatalogueFile.h"
#include "standin/SendingRate.h"
#include "standin/StandinServer.h"
#include "text/Decimal.h"

namespace {

// The catalogue's default path is looked up whenever an Options is made, even when --catalogue
// then replaces it.
struct Options {
    int port = 0;
    std::chrono::milliseconds latency{0};
    std::chrono::milliseconds connectLatency{0};
    int bytesPerSecond = 0;
    bool help = false;
    std::filesystem::path catalogue = installed::InstalledOrBuilt(SORVANE_STANDIN_INSTALLED_CATALOGUE,
                                                                  SORVANE_STANDIN_CATALOGUE, installed::Kind::File);
};

constexpr std::string_view kUsage =
    "usage: sorvane-standin [--port N] [--latency MS] [--connect-latency MS] [--rate BYTES_PER_S]\n"
    "                       [--catalogue FILE]\n"
    "       sorvane-standin --help\n";
// Printed straight after kUsage, hence the blank line it begins with. The ranges are written out
// by hand, so a change to kMaxLatency must be made here too.
constexpr std::string_view kOptions =
    "\n"
    "The stand-in music service and its file host, on 127.0.0.1.\n"
    "\n"
    "  --port N              listen on port N; 0, the default, takes a free port\n"
    "  --latency MS          hold every answer MS milliseconds before its status line\n"
    "                        (0 to 60000, default 0)\n"
    "  --connect-latency MS  make every new connection wait MS milliseconds before its\n"
    "                        first request is read (0 to 60000, default 0)\n"
    "  --rate BYTES_PER_S    send at most BYTES_PER_S bytes a second on each connection,\n"
    "                        after a burst of a twentieth of that (0 to 1000000000;\n"
    "                        0, the default, sets no limit)\n"
    "  --catalogue FILE      serve the albums and songs of FILE; by default the catalogue\n"
    "                        installed beside the program\n"
    "  --help                print this help and exit\n";
constexpr int kMaxPort = 65535;
constexpr int kMaxLatency = 60'000;

// Reads the arguments as pairs of a name and its value, --help alone standing without one. Gives
// none at the first argument it cannot take; a repeated option keeps its last value.
std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help") {
            // Parsing goes on, so a wrong argument after --help still ends in the usage error.
            options.help = true;
            continue;
        }
        if (i + 1 == argc)
            return std::nullopt;
        const std::string value = argv[++i];
        if (name == "--catalogue") {
            options.catalogue = value;
        } else if (const auto port = text::ParseDecimal(value, 0, kMaxPort); name == "--port" && port) {
            options.port = *port;
        } else if (const auto wait = text::ParseDecimal(value, 0, kMaxLatency); name == "--latency" && wait) {
            options.latency = std::chrono::milliseconds(*wait);
        } else if (name == "--connect-latency" && wait) {
            // `wait` comes from the condition of the --latency branch and is still in scope here,
            // so both delays share the range 0 to kMaxLatency.
            options.connectLatency = std::chrono::milliseconds(*wait);
        } else if (const auto rate = text::ParseDecimal(value, 0, standin::kMaxBytesPerSecond);
                   name == "--rate" && rate) {
            options.bytesPerSecond = *rate;
        } else {
            // An unknown name ends here, and so does a known one whose value is refused: with
            // --port 70000, above kMaxPort, `port` is empty and no later branch takes that name.
            return std::nullopt;
        }
    }
    return options;
}

// Blocks the stop signals in this thread and every thread started after it, so that the
// server's threads leave them to WaitForStopSignal.
sigset_t BlockStopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << kUsage << kOptions;
        return 0;
    }
    // Must come before the server is made, whose threads inherit the mask: a SIGTERM delivered to
    // a thread that does not block it would end the process without running the server's
    // destructor.
    const sigset_t stopSignals = BlockStopSignals();
    try {
        const standin::StandinServer server(standin::LoadCatalogue(options->catalogue), options->port, options->latency,
                                            options->connectLatency, options->bytesPerSecond);
        // The server's own port, since the option may be 0. std::endl flushes, so that a program
        // reading this through a pipe learns the port while main waits below.
        std::cout << "listening on http://127.0.0.1:" << server.Port() << std::endl;
        int signal = 0;
        // Returns on SIGINT or SIGTERM, including one left pending since they were blocked.
        // Leaving the block then destroys the server before main returns 0.
        sigwait(&stopSignals, &signal);
    } catch (const std::exception& error) {
        std::cerr << "sorvane-standin: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
