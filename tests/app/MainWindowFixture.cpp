#include "tests/app/MainWindowFixture.h"

#include <QTabBar>
#include <QTest>

void MainWindowFixture::SetUp()
{
    ASSERT_TRUE(m_dlg.Create(CSorvaneDlg::IDD));
    ASSERT_NE(m_dlg.GetSafeHwnd(), nullptr);
    // As on a screen: the window is mapped before the user acts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.GetSafeHwnd(), 30000));
}

void MainWindowFixture::ClickTab(int index)
{
    auto* bar = m_dlg.m_tab.GetSafeHwnd()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

QPlainTextEdit* MainWindowFixture::Edit(const CWnd& page, int id)
{
    return qobject_cast<QPlainTextEdit*>(page.GetDlgItem(id));
}

std::u16string MainWindowFixture::ShownText(const QPlainTextEdit& edit)
{
    QString text = edit.toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text.toStdU16String();
}

QString MainWindowFixture::ShownPages() const
{
    QString shown;
    for (const CDialog* page : m_dlg.m_pages)
        shown += page && page->IsWindowVisible() ? u'1' : u'0';
    return shown;
}
