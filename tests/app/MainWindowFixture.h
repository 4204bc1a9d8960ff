#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "app/SorvaneDlg.h"
#include "platform/ui/WinApp.h"
#include "tests/support/WindowControls.h"

// The real main window, built from its template as the program builds it, shown offscreen. An
// application object lives as long as the window, as in the program: the window loads its icon
// from it.
class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override;

    // Which pages are shown, as "10000" for the first alone.
    QString ShownPages() const;

    CWinApp m_app;
    CSorvaneDlg m_dlg;
};
