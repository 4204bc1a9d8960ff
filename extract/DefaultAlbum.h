#pragma once

#include <string_view>

#include "sorvane/BuildSettings.h"

// The album the Download page shows at start and the command-line front end fetches when given no
// address: the example of the address form the program expects.
inline constexpr std::u16string_view kDefaultAlbumAddress =
    u"" SORVANE_SERVICE_BASE_URL "/music/album?id=B65d782a644a84a7e";
