#pragma once

#include <string>

#include "standin/Catalogue.h"

namespace standin {

// The album page: one song block `<tbody id="SONGID">` per song, each with a download icon,
// then the album's extra icons.
std::string AlbumPage(const Album& album, const Catalogue& catalogue);

}  // namespace standin
