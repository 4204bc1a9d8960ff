#pragma once

// The pages' resource numbers: each page's dialog template and the controls on it. The pages and
// the main window include this header, and the build reads its #define lines (as it reads
// app/resources/Resource.h) to write the dialog templates with them. Keep one plain
// "#define NAME NUMBER" per line, so that the build can read it.

// Dialog templates: the five pages.
#define IDD_PAGE_WELCOME 131
#define IDD_PAGE_INTRO 132
#define IDD_PAGE_DOWNLOAD 133
#define IDD_PAGE_ABOUT 134
#define IDD_PAGE_HISTORY 135

// Controls: the pages' edit boxes and the Download page's buttons.
#define IDC_WELCOME_EDIT 1001
#define IDC_INTRO_EDIT 1002
#define IDC_ABOUT_EDIT 1003
#define IDC_HISTORY_EDIT 1005
#define IDC_DOWNLOAD_EDIT 1006
#define IDC_GET_ADDRESS 1007
#define IDC_COPY_TO_CLIPBOARD 1008
#define IDC_CLEAR 1010
