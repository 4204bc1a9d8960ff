/*
 * Builds ui::EditControl boxes from numeric window styles and checks the outcome through Qt: the
 * look a style gives, what keys do to the text, and the words of the context menu. Each
 * parameterised suite joins a case struct, a fixture and a value list, and the test body reads its
 * case through GetParam(). No window is shown; the tests act on the box directly and then read its
 * properties or its text.
 */
#include <gtest/gtest.h>

#include "platform/ui/EditControl.h"
#include "tests/support/CaseName.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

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
    // Declared before the box so that it outlives it: a QWidget deletes the children it still has
    // when it dies, and the box lives on the stack.
    QWidget dialog;
    const ui::EditControl edit(c.style, &dialog);
    EXPECT_EQ(edit.isReadOnly(), c.readOnly);
    EXPECT_EQ(edit.lineWrapMode(), c.wrap);
    EXPECT_EQ(edit.verticalScrollBarPolicy(), c.vertical);
    // Off for all three styles, even the one that does not wrap, so the case struct has no field
    // for it.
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
    // The whole text is still selected here, so a box that accepted the key would replace all four
    // characters with "x".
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
    // Text() gives a line break as "\r\n", where Qt's own toPlainText() would give "\n".
    EXPECT_EQ(edit.Text(), GetParam().after);
}

// The two styles differ only in bit 0x1000. Without it Return leaves "ab" alone, with it the box
// adds a line break.
INSTANTIATE_TEST_SUITE_P(Cases, ReturnKey,
                         testing::Values(ReturnCase{"LeftToTheDialog", 0x50A10044, u"ab"},
                                         ReturnCase{"WantReturn", 0x50A11044, u"ab\r\n"}),
                         CaseName());

// The words of a context menu entry, as a user reads them: without the shortcut after the tab
// ("\tCtrl+C", the key's own name) and without the mnemonic's marker ("(&C)").
QString MenuWords(const QString& text)
{
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    // The order matters: "复制(&C)\tCtrl+C" loses its tab part, then "(&C)", leaving "复制". Were the
    // "&" removed first, "(C)" would no longer match the pattern and its Latin letter would fail
    // the test.
    return text.section(u'\t', 0, 0).remove(mnemonic).remove(u'&');
}

// Qt's own texts are Chinese like the rest of the window: the menu a right click opens in an edit
// box, editable or read-only, with the words each must show.
struct ContextMenuCase {
    const char* name;
    std::uint32_t style;
    std::vector<const char16_t*> words;
};

class ContextMenu : public testing::TestWithParam<ContextMenuCase> {};

TEST_P(ContextMenu, SpeaksChinese)
{
    QWidget dialog;
    ui::EditControl edit(GetParam().style, &dialog);
    edit.SetText(u"欢迎使用");
    edit.selectAll();
    // createStandardContextMenu() hands the menu over to the caller, so it has to be deleted here.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QStringList words;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        words << MenuWords(action->text());
        // Checked for every entry, listed in the case or not, so an untranslated one fails under
        // its own name.
        EXPECT_FALSE(words.back().contains(latin)) << action->text().toStdString();
    }
    // Only the presence of the listed words is required; their order and further entries are left
    // open.
    for (const char16_t* word : GetParam().words)
        EXPECT_TRUE(words.contains(QString::fromUtf16(word))) << words.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextMenu,
    testing::Values(ContextMenuCase{"DownloadBox", 0x50A10044, {u"重做", u"剪切", u"复制", u"粘贴", u"删除", u"全选"}},
                    ContextMenuCase{"InformationBox", 0x50010844, {u"复制", u"全选"}}),
    CaseName());

}  // namespace uitest
