#pragma once

#include <string>

#include "sorvane/BuildSettings.h"

namespace clitest {

// The service's address of album `id`, as a user would give it.
inline std::string AlbumAddress(const std::string& id)
{
    return SORVANE_SERVICE_BASE_URL "/music/album?id=" + id;
}

}  // namespace clitest
