#include <gtest/gtest.h>

#include "TestWindows.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace uitest {

// What the modal box on the screen said, read and closed from inside its own event loop.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

void ReadAndCloseTheNextBox(SeenBox& box)
{
    QTimer::singleShot(0, [&box] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (message == nullptr)
            return;
        box = {true, message->windowTitle(), message->text(), message->icon()};
        message->close();
    });
}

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
    SeenBox box;
    ReadAndCloseTheNextBox(box);
    Press(1007);
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.text, QStringLiteral("Could not resolve host: 127.0.0.1.invalid"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.title, QStringLiteral("ui-layer-test"));  // the application's name
    // The page still works: the other button runs, the first one raises its box again.
    Press(1008);
    EXPECT_EQ(m_page.m_nPresses1008, 1);
    EXPECT_TRUE(m_page.IsWindowVisible());
    SeenBox again;
    ReadAndCloseTheNextBox(again);
    Press(1007);
    EXPECT_TRUE(again.seen);
}

TEST_F(ErrorBox, ShowsATextInChinese)
{
    m_page.m_onButton1007 = [] { throw std::runtime_error("无法连接"); };
    SeenBox box;
    ReadAndCloseTheNextBox(box);
    Press(1007);
    EXPECT_EQ(box.text, QStringLiteral("无法连接"));
}

TEST_F(ErrorBox, AHandlerThatReturnsShowsNoBox)
{
    SeenBox box;
    ReadAndCloseTheNextBox(box);
    Press(1007);
    QApplication::processEvents();  // the reader runs here, and finds no box
    EXPECT_FALSE(box.seen);
}

}  // namespace uitest
