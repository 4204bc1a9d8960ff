#include "messages/Catalogues.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

#include "messages/Translate.h"

namespace messages {
namespace {

std::filesystem::path CatalogueFolder()
{
    // Systems without /proc/self/exe fall back to the build's catalogues.
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return SORVANE_BUILD_LOCALE;
    const auto installed = (executable.parent_path() / SORVANE_INSTALLED_LOCALE).lexically_normal();
    return std::filesystem::is_directory(installed, error) ? installed : std::filesystem::path(SORVANE_BUILD_LOCALE);
}

}  // namespace

void UseCatalogues()
{
    const std::string folder = CatalogueFolder().string();
    if (bindtextdomain(kTextDomain, folder.c_str()) == nullptr ||
        bind_textdomain_codeset(kTextDomain, "UTF-8") == nullptr)
        std::setlocale(LC_MESSAGES, "C");
}

}  // namespace messages
