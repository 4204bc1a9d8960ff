#include <gtest/gtest.h>

#include "platform/ui/EditControl.h"
#include "tests/support/CaseName.h"

#include <QScrollBar>
#include <QTest>
#include <QWidget>

namespace uitest {

struct EditStyleCase {
    const char* name;
    std::uint32_t style;
    bool readOnly;
    QPlainTextEdit::LineWrapMode wrap;
    Qt::ScrollBarPolicy vertical;
    QFrame::Shape frame;
    Qt::FocusPolicy focus;
};

class EditStyle : public testing::TestWithParam<EditStyleCase> {};

TEST_P(EditStyle, GivesTheBoxItsLook)
{
    const EditStyleCase& c = GetParam();
    QWidget dialog;
    const ui::EditControl edit(c.style, &dialog);
    EXPECT_EQ(edit.isReadOnly(), c.readOnly);
    EXPECT_EQ(edit.lineWrapMode(), c.wrap);
    EXPECT_EQ(edit.verticalScrollBarPolicy(), c.vertical);
    EXPECT_EQ(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edit.frameShape(), c.frame);
    EXPECT_EQ(edit.focusPolicy(), c.focus);
    EXPECT_TRUE(edit.tabChangesFocus());
}

// The Download page's box (border, vertical bar, editable), an information page's box (read-only,
// bare), and one that scrolls sideways instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Cases, EditStyle,
                         testing::Values(EditStyleCase{"DownloadBox", 0x50A10044, false, QPlainTextEdit::WidgetWidth,
                                                       Qt::ScrollBarAlwaysOn, QFrame::StyledPanel, Qt::StrongFocus},
                                         EditStyleCase{"InformationBox", 0x50010844, true, QPlainTextEdit::WidgetWidth,
                                                       Qt::ScrollBarAlwaysOff, QFrame::NoFrame, Qt::StrongFocus},
                                         EditStyleCase{"SidewaysWithoutTabStop", 0x50000084, false,
                                                       QPlainTextEdit::NoWrap, Qt::ScrollBarAlwaysOff, QFrame::NoFrame,
                                                       Qt::ClickFocus}),
                         CaseName());

TEST(EditControl, AReadOnlyBoxLetsTheKeysSelectItsText)
{
    QWidget dialog;
    ui::EditControl edit(0x50010844, &dialog);
    edit.SetText(u"欢迎使用");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("欢迎使用"));
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.Text(), u"欢迎使用");
}

struct ReturnCase {
    const char* name;
    std::uint32_t style;
    std::u16string after;
};

class ReturnKey : public testing::TestWithParam<ReturnCase> {};

TEST_P(ReturnKey, BreaksTheLineOnlyWhenTheBoxWantsIt)
{
    QWidget dialog;
    ui::EditControl edit(GetParam().style, &dialog);
    edit.SetText(u"ab");
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.Text(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnKey,
                         testing::Values(ReturnCase{"LeftToTheDialog", 0x50A10044, u"ab"},
                                         ReturnCase{"WantReturn", 0x50A11044, u"ab\r\n"}),
                         CaseName());

}  // namespace uitest
