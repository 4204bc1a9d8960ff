#include "tests/extract/Fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "extract/Settings.h"
#include "platform/net/Utf8.h"

std::string LoadFixture(const std::string& name)
{
    std::ifstream file(std::string(SORVANE_FIXTURE_DIR) + "/" + name, std::ios::binary);
    if (!file)
        throw std::runtime_error("missing fixture " + name);
    std::ostringstream content;
    content << file.rdbuf();
    std::string page = content.str();
    const std::string placeholder = "@PARTNER@";
    const std::string partner = net::ToUtf8(kPartnerBaseUrl);
    for (auto at = page.find(placeholder); at != std::string::npos; at = page.find(placeholder, at))
        page.replace(at, placeholder.size(), partner);
    return page;
}
