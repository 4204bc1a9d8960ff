#pragma once

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QString>

#include <string>

#include "app/SorvaneDlg.h"
#include "platform/ui/WinApp.h"

// The real main window, built from its template as the program builds it, shown offscreen. An
// application object lives as long as the window, as in the program: the window loads its icon
// from it.
class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override;

    // Clicks tab `index` as a user would.
    void ClickTab(int index);
    // The edit box `id` of `page`.
    static QPlainTextEdit* Edit(const CWnd& page, int id);
    // What an edit box shows, with its line breaks as the program writes them ("\r\n").
    static std::u16string ShownText(const QPlainTextEdit& edit);
    // Which pages are shown, as "10000" for the first alone.
    QString ShownPages() const;

    CWinApp m_app;
    CSorvaneDlg m_dlg;
};
