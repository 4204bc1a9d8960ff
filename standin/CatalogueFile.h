#pragma once

#include <filesystem>
#include <istream>

#include "standin/Catalogue.h"

namespace standin {

// Reads the line format that catalogue.txt describes at its top. Throws CatalogueError naming
// the line at fault.
Catalogue ParseCatalogue(std::istream& text);
Catalogue LoadCatalogue(const std::filesystem::path& path);

}  // namespace standin
