#include "tests/extract/Fixtures.h"

#include "extract/Settings.h"
#include "platform/net/Utf8.h"
#include "tests/support/TextFiles.h"

std::string LoadFixture(const std::string& name)
{
    std::string page = ReadWholeFile(std::string(SORVANE_FIXTURE_DIR) + "/" + name);
    ReplaceAll(page, "@PARTNER@", net::ToUtf8(kPartnerBaseUrl));
    return page;
}
