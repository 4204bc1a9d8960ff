/*
 * Finds Qt widgets through window handles and control ids, clicks them with simulated mouse events
 * and reads their text.
 */
#include "tests/support/WindowControls.h"

#include <gtest/gtest.h>

#include <QTest>

QTabBar* TabBarOf(const CTabCtrl& tab)
{
    return tab.GetSafeHwnd()->findChild<QTabBar*>();
}

void ClickTab(const CTabCtrl& tab, int index)
{
    QTabBar* bar = TabBarOf(tab);
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

QPlainTextEdit* EditOf(const CWnd& dialog, int id)
{
    return qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(id));
}

std::u16string ShownText(const QPlainTextEdit& edit)
{
    QString text = edit.toPlainText();
    // Qt gives "a\nb" for two lines; the program's form is "a\r\nb".
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text.toStdU16String();
}
