/*
 * Joins the name to the build's fixture folder, reads that page and fills in the partner address
 * as UTF-8.
 */
#include "tests/extract/Fixtures.h"

#include "extract/Settings.h"
#include "tests/support/TextFiles.h"
#include "text/Utf8.h"

std::string LoadFixture(const std::string& name)
{
    std::string page = ReadWholeFile(std::string(SORVANE_FIXTURE_DIR) + "/" + name);
    ReplaceAll(page, "@PARTNER@", text::ToUtf8(kPartnerBaseUrl));
    return page;
}
