/*
 * Sends Return, Enter and Escape to the edit box, the page and the tabs in turn, and checks that
 * the page and its host both stay visible. The fixture builds a new host and page for each key. A
 * separate test covers the modal loop, where DoModal blocks and the key has to come from a timer.
 */
#include <gtest/gtest.h>

#include "TestWindows.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowControls.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace uitest {

struct KeyCase {
    const char* name;
    Qt::Key key;
};

// A page inside a shown host, its edit box holding an address, as after a paste.
class KeyOnPage : public testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create(901));
        // Set before Create, which carries it into the edit box.
        m_page.m_strText = u"http://127.0.0.1/album";
        ASSERT_TRUE(m_page.Create(900, &m_host.m_tab));
        m_page.ShowWindow(SW_SHOW);
        m_edit = EditOf(m_page, 1006);
        m_edit->moveCursor(QTextCursor::End);
    }

    // Declared first and so destroyed last, after the page that sits in it.
    TestHost m_host;
    TestPage m_page;
    QPlainTextEdit* m_edit = nullptr;
};

TEST_P(KeyOnPage, InTheEditBoxNeitherHidesThePageNorClosesTheWindow)
{
    QTest::keyClick(m_edit, GetParam().key);
    EXPECT_TRUE(m_page.IsWindowVisible());
    EXPECT_TRUE(m_host.IsWindowVisible());
    EXPECT_EQ(m_edit->toPlainText(), QStringLiteral("http://127.0.0.1/album"));
}

TEST_P(KeyOnPage, OnThePageItselfNeitherHidesThePageNorClosesTheWindow)
{
    QTest::keyClick(m_page.GetSafeHwnd(), GetParam().key);
    EXPECT_TRUE(m_page.IsWindowVisible());
    EXPECT_TRUE(m_host.IsWindowVisible());
}

TEST_P(KeyOnPage, OnTheMainWindowsTabsDoesNotCloseIt)
{
    QTest::keyClick(m_host.m_tab.GetSafeHwnd(), GetParam().key);
    EXPECT_TRUE(m_host.IsWindowVisible());
    EXPECT_TRUE(m_page.IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnPage,
                         testing::Values(KeyCase{"Return", Qt::Key_Return}, KeyCase{"Enter", Qt::Key_Enter},
                                         KeyCase{"Escape", Qt::Key_Escape}),
                         CaseName());

// Ends the modal host from inside its loop: first Escape, which must not end it, then the close box.
TEST(ModalKeys, EscapeLeavesTheModalWindowOpenAndTheCloseBoxEndsIt)
{
    TestHost host;
    bool openAfterEscape = false;
    // Queued before DoModal, which does not return until the window ends; the timer fires inside
    // its loop.
    QTimer::singleShot(0, [&host, &openAfterEscape] {
        QTest::keyClick(host.GetSafeHwnd(), Qt::Key_Escape);
        openAfterEscape = host.IsWindowVisible();
        host.GetSafeHwnd()->close();
    });
    EXPECT_EQ(host.DoModal(), IDCANCEL);
    // IDCANCEL alone would not tell which of the two steps ended the loop.
    EXPECT_TRUE(openAfterEscape);
}

}  // namespace uitest
