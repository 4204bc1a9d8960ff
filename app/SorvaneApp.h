#pragma once

#include "platform/ui/WinApp.h"

// The application object: runs the main window as a modal dialog and ends when it closes.
class CSorvaneApp : public CWinApp {
public:
    CSorvaneApp() = default;

    BOOL InitInstance() override;
};

extern CSorvaneApp theApp;
