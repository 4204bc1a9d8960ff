/*
 * Reads the run's locale from the test's own environment at each call, and derives from it the
 * LANG a program is given and the language its messages are expected in.
 */
#include "tests/cli/RunLocale.h"
#include "tests/support/ProxyEnvironment.h"

#include <cstdlib>

namespace clitest {

std::string RunLocale()
{
    const char* locale = std::getenv("SORVANE_TEST_LOCALE");
    // A variable set to nothing counts as unset.
    return locale && *locale ? locale : "C.UTF-8";
}

std::vector<std::string> CliEnvironment(const std::string& proxy)
{
    return {ProxyVariable(proxy), "LANG=" + RunLocale()};
}

std::string Localized(std::string_view english, std::string_view chinese)
{
    return std::string(RunLocale().starts_with("zh_CN") ? chinese : english);
}

}  // namespace clitest
