#pragma once

// The main window's resource numbers, with the pages' (pages/PageIds.h): the program's code
// includes this header, and the build reads the #define lines of both to write the dialog
// templates (dialogs/*.json.in) with them. Keep one plain "#define NAME NUMBER" per line, so that
// the build can read it.

#include "pages/PageIds.h"

// Dialog template: the main window.
#define IDD_SORVANE_DIALOG 102

// Pictures: the program's icon and the title banner.
#define IDI_SORVANE 128
#define IDB_BANNER 136

// Controls: the main window's tab control.
#define IDC_TAB 1000
