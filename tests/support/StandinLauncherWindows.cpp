/*
 * Turns each command into one HTTP POST to the launcher on loopback, with the command as the path
 * and JSON both ways. The port comes from the environment, and a status other than 200 is thrown
 * with the launcher's own text.
 */
#include "tests/support/StandinLauncher.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/HttpExchange.h"

int StandinLauncherPort()
{
    const char* launcher = std::getenv("SORVANE_STANDIN_LAUNCHER");
    // A variable set to nothing counts as unset, so the message below appears instead of the bare
    // exception of std::stoi.
    if (launcher == nullptr || *launcher == '\0')
        throw std::runtime_error(
            "SORVANE_STANDIN_LAUNCHER is not set: a test under Wine gets its stand-in from the launcher "
            "that tests/windows/wine-with-standin.sh runs");
    return std::stoi(launcher);
}

nlohmann::json AskStandinLauncher(int port, const std::string& what, const nlohmann::json& request)
{
    // Dumped once, so that Content-Length matches the bytes sent: {"id":7} gives 8.
    const std::string body = request.dump();
    const HttpAnswer answer =
        ParseHttpAnswer(ExchangeRaw(port, "POST /" + what + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                          "Content-Type: application/json\r\nContent-Length: " +
                                              std::to_string(body.size()) + "\r\n\r\n" + body));
    if (answer.status != 200)
        throw std::runtime_error("the stand-in launcher refused /" + what + ": " + answer.body);
    return nlohmann::json::parse(answer.body);
}
