#pragma once

namespace messages {

// Makes Tr read this program's catalogues, in UTF-8 whatever the locale's character set, since the
// program writes UTF-8 everywhere. An installed program finds them beside it, at the path from its
// executable's folder to the installed locale folder ("../share/locale", so that any prefix works);
// a program run from its build folder has none there and takes the build's, where they are
// compiled. Call after setlocale. When they cannot be bound (memory ran out), the messages stay in
// English.
void UseCatalogues();

}  // namespace messages
