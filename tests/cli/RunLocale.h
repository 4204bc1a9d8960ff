#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace clitest {

// The locale the real programs run under: SORVANE_TEST_LOCALE, which CTest sets for each of the
// suite's two runs (C.UTF-8 and zh_CN.UTF-8); C.UTF-8 when the suite is run by hand without it.
std::string RunLocale();

// The environment of a run through the stand-in at `proxy`, and nothing else: http_proxy, and LANG
// naming the run's locale.
std::vector<std::string> CliEnvironment(const std::string& proxy);

// What the program says in the run's language: `chinese` under zh_CN, else `english`.
std::string Localized(std::string_view english, std::string_view chinese);

}  // namespace clitest
