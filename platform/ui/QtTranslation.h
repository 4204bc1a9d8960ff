#pragma once

namespace ui {

// Installs Qt's Chinese translation (qtbase_zh_CN.qm, from Debian's qt6-translations-l10n) into
// the running application, so that Qt's own texts (the standard buttons, an edit box's context
// menu, the tab row's scroll buttons) are Chinese like every other text of the window, whatever
// the system's locale. Without the file they stay Qt's English ones.
void InstallChineseQtTexts();

}  // namespace ui
