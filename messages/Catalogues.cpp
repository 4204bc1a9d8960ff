/*
 * Points gettext at the folder holding the program's compiled translations, falling back to
 * untranslated messages.
 */
#include "messages/Catalogues.h"

#include <libintl.h>

#include <clocale>
#include <string>

#include "messages/Translate.h"
#include "platform/installed/InstalledFile.h"

namespace messages {

void UseCatalogues()
{
    const std::string folder =
        installed::InstalledOrBuilt(SORVANE_INSTALLED_LOCALE, SORVANE_BUILD_LOCALE, installed::Kind::Folder).string();
    // Either call returns null on failure; under the C locale dgettext then returns the English it
    // was given.
    if (bindtextdomain(kTextDomain, folder.c_str()) == nullptr ||
        bind_textdomain_codeset(kTextDomain, "UTF-8") == nullptr)
        std::setlocale(LC_MESSAGES, "C");
}

}  // namespace messages
