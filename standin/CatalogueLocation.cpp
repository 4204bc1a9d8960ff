#include "standin/CatalogueLocation.h"

#include <system_error>

namespace standin {

std::filesystem::path DefaultCataloguePath(const std::filesystem::path& installedRelative,
                                           const std::filesystem::path& buildTree)
{
    // Systems without /proc/self/exe fall back to the build tree's catalogue, or --catalogue.
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return buildTree;
    const auto installed = (executable.parent_path() / installedRelative).lexically_normal();
    return std::filesystem::is_regular_file(installed, error) ? installed : buildTree;
}

}  // namespace standin
