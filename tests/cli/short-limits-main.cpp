// sorvane-cli with the internet layer's limits cut short, so that the tests against hostile servers
// end soon.
#include "cli/ProgramStart.h"
#include "tests/support/ShortLimits.h"

int main(int argc, char** argv)
{
    net::UseLimits(kShortProcessLimits);
    return cli::StartProgram(argc, argv);
}
