#include "tests/app/MainWindowFixture.h"

#include <QTest>

void MainWindowFixture::SetUp()
{
    ASSERT_TRUE(m_dlg.Create(CSorvaneDlg::IDD));
    ASSERT_NE(m_dlg.GetSafeHwnd(), nullptr);
    // As on a screen: the window is mapped before the user acts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.GetSafeHwnd(), 30000));
}

QString MainWindowFixture::ShownPages() const
{
    QString shown;
    for (const CDialog* page : m_dlg.m_pages)
        shown += page && page->IsWindowVisible() ? u'1' : u'0';
    return shown;
}
