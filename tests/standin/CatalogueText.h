#pragma once

#include <sstream>
#include <string>

#include "standin/CatalogueFile.h"

namespace standintest {

// The catalogue that `text`, the lines of a catalogue file, describes.
inline standin::Catalogue ParseCatalogueText(const std::string& text)
{
    std::istringstream stream(text);
    return standin::ParseCatalogue(stream);
}

}  // namespace standintest
