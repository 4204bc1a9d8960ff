#pragma once

#include "platform/ui/Wnd.h"

#include <string>

// The application object. Exactly one is constructed, before main (`theApp`); it registers itself,
// and the layer's main makes the Qt application, calls InitInstance and ends when it returns.
// Left out, since they mean nothing here: the restart manager and its flags, the shell manager,
// the registry key, the registration of the common controls, and a message map (its one row, the
// Help command, has no help file to open).
class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The whole program. The base does nothing and returns TRUE: there is no restart manager here.
    virtual BOOL InitInstance();
    // The icon ":/icons/ID.ico", with all its sizes, and those of ":/icons/ID@2x.ico" where there
    // is one: the same icon at twice the sizes, for screens of two pixels to a point.
    HICON LoadIcon(UINT nIDResource) const;

    // The program's main window, while it runs. Nothing here reads it: the layer has no message
    // loop of its own that would end with it.
    CWnd* m_pMainWnd = nullptr;
};

// The application object, or nullptr when none exists.
CWinApp* AfxGetApp();
// The executable's file name without its extension ("sorvane" for /usr/bin/sorvane).
std::u16string AfxGetAppName();
