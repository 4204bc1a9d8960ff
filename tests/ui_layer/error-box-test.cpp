#include <gtest/gtest.h>

#include "TestWindows.h"
#include "platform/ui/WinApp.h"
#include "tests/support/ErrorBoxWatcher.h"

#include <QApplication>
#include <QPushButton>

#include <new>
#include <stdexcept>

namespace uitest {

class ErrorBox : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_page.Create(900));
        m_page.ShowWindow(SW_SHOW);
    }

    void Press(int id) { qobject_cast<QPushButton*>(m_page.GetDlgItem(id))->click(); }

    TestPage m_page;
};

TEST_F(ErrorBox, ShowsTheEscapedErrorsTextAndTheProgramGoesOn)
{
    m_page.m_onButton1007 = [] { throw std::runtime_error("Could not resolve host: 127.0.0.1.invalid"); };
    const ErrorBoxWatcher box;
    Press(1007);
    EXPECT_TRUE(box.m_seen);
    EXPECT_EQ(box.m_text, QStringLiteral("Could not resolve host: 127.0.0.1.invalid"));
    EXPECT_EQ(box.m_icon, QMessageBox::Critical);
    EXPECT_EQ(box.m_title, QStringLiteral("ui-layer-test"));  // the application's name
    EXPECT_EQ(box.m_title, QString::fromStdU16String(AfxGetAppName()));
    // Qt's own button, in Chinese whatever the system's locale, like every text of the window.
    EXPECT_EQ(box.m_buttons, QStringList{QStringLiteral("确定")});
    // The page still works: the other button runs, the first one raises its box again.
    Press(1008);
    EXPECT_EQ(m_page.m_nPresses1008, 1);
    EXPECT_TRUE(m_page.IsWindowVisible());
    const ErrorBoxWatcher again;
    Press(1007);
    EXPECT_TRUE(again.m_seen);
}

TEST_F(ErrorBox, ShowsATextInChinese)
{
    m_page.m_onButton1007 = [] { throw std::runtime_error("无法连接"); };
    const ErrorBoxWatcher box;
    Press(1007);
    EXPECT_EQ(box.m_text, QStringLiteral("无法连接"));
}

// The standard library's "std::bad_alloc" means nothing to the window's users.
TEST_F(ErrorBox, SaysInChineseThatMemoryRanOut)
{
    m_page.m_onButton1007 = [] { throw std::bad_alloc(); };
    const ErrorBoxWatcher box;
    Press(1007);
    EXPECT_TRUE(box.m_seen);
    EXPECT_EQ(box.m_text, QStringLiteral("内存不足，无法完成此操作。"));
    EXPECT_EQ(box.m_icon, QMessageBox::Critical);
}

TEST_F(ErrorBox, AHandlerThatReturnsShowsNoBox)
{
    const ErrorBoxWatcher box;
    Press(1007);
    QApplication::processEvents();  // the watcher looks here, and finds no box
    EXPECT_FALSE(box.m_seen);
}

}  // namespace uitest
