#pragma once

#include <string>

// A saved page from tests/extract/fixtures, with @PARTNER@ standing for the partner's base address
// so that the pages follow the build's setting.
std::string LoadFixture(const std::string& name);
