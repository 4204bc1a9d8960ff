#pragma once

#include <filesystem>

namespace standin {

// The catalogue to serve when none is named. An installed stand-in has one beside it, at
// `installedRelative` from the folder of its executable (e.g. "../share/sorvane/catalogue.txt");
// a stand-in run from its build folder has none there and takes `buildTree`, the source tree's.
std::filesystem::path DefaultCataloguePath(const std::filesystem::path& installedRelative,
                                           const std::filesystem::path& buildTree);

}  // namespace standin
