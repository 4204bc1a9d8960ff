/*
 * Checks the exchange between a window's members and its controls. UpdateData(FALSE) writes the
 * members into the controls and UpdateData(TRUE) reads them back; Create does the first by itself.
 * On the way "\r\n" in a member becomes "\n" in the edit box and the reverse, and the remaining
 * tests cover typed text, wrong controls and the attaching of a tab control.
 */
#include <gtest/gtest.h>

#include "TestWindows.h"
#include "platform/ui/EditControl.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowControls.h"

#include <QPlainTextEdit>
#include <QTest>

#include <stdexcept>

namespace uitest {

struct TextCase {
    const char* name;
    std::u16string member;  // "\r\n" line breaks, as the program writes them
    QString shown;  // what the box holds, in Qt's "\n"
};

class ExchangedText : public testing::TestWithParam<TextCase> {};

TEST_P(ExchangedText, ReachesTheBoxAndComesBackUnchanged)
{
    TestPage page;
    // The edit box exists only from here on, so the member is set afterwards and sent by an
    // explicit UpdateData.
    ASSERT_TRUE(page.Create(900));
    page.m_strText = GetParam().member;
    page.UpdateData(FALSE);
    EXPECT_EQ(EditOf(page, 1006)->toPlainText(), GetParam().shown);
    // Overwritten first, or a read that did nothing would still find the right text in the member.
    page.m_strText = u"stale";
    page.UpdateData(TRUE);
    // The match is exact, U+00A0 included, which Qt's toPlainText turns into an ordinary blank.
    EXPECT_EQ(page.m_strText, GetParam().member);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExchangedText,
                         testing::Values(TextCase{"Empty", u"", QString()},
                                         TextCase{"Address", u"http://127.0.0.1/music/album?id=B6",
                                                  QStringLiteral("http://127.0.0.1/music/album?id=B6")},
                                         TextCase{"TwoLines", u"抱歉。\r\n请检查。",
                                                  QStringLiteral("抱歉。\n请检查。")},
                                         TextCase{"FinalBreak", u"a\r\n", QStringLiteral("a\n")},
                                         TextCase{"EmptyLines", u"\r\n\r\n\r\nx", QStringLiteral("\n\n\nx")},
                                         TextCase{"CurlyQuotesAndWideSpaces", u"点击“获取地址”。\u3000\u3000",
                                                  QStringLiteral("点击“获取地址”。\u3000\u3000")},
                                         TextCase{"NoBreakSpaceStays", u"a\u00A0b", QStringLiteral("a b")},
                                         TextCase{"SurrogatePair", u"\U0001F3B5", QString::fromUtf16(u"\U0001F3B5")}),
                         CaseName());

TEST(DataExchange, CreateRunsTheExchangeIntoTheControls)
{
    TestPage page;
    // Set before Create, with no UpdateData afterwards, so the text can only arrive through Create
    // itself.
    page.m_strText = u"first\r\nsecond";
    ASSERT_TRUE(page.Create(900));
    EXPECT_EQ(EditOf(page, 1006)->toPlainText(), QStringLiteral("first\nsecond"));
}

TEST(DataExchange, ReadsWhatTheUserTyped)
{
    TestPage page;
    page.m_strText = u"ab";
    ASSERT_TRUE(page.Create(900));
    QPlainTextEdit* edit = EditOf(page, 1006);
    // Keys go in at the cursor; the expected "abcd" needs it behind "ab".
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral("cd"));
    // Typing alone leaves the member as it was until the next read.
    EXPECT_EQ(page.m_strText, u"ab");
    page.UpdateData(TRUE);
    EXPECT_EQ(page.m_strText, u"abcd");
}

TEST(DataExchange, AMissingControlIsAnError)
{
    TestHost host;  // its template has no edit box 1006
    ASSERT_TRUE(host.Create(901));
    std::u16string text;
    // Built by hand for the writing direction, so that DDX_Text can be called directly with ids
    // the window's own exchange does not use for text.
    CDataExchange exchange(&host, FALSE);
    EXPECT_THROW(DDX_Text(&exchange, 1006, text), std::logic_error);
    EXPECT_THROW(DDX_Text(&exchange, 1000, text), std::logic_error);  // a tab control, not an edit box
}

TEST(DataExchange, ControlAttachesTheTemplatesTabControl)
{
    TestHost host;
    EXPECT_EQ(host.m_tab.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(host.Create(901));
    // The member stands for the widget made from the template, not for a second one.
    EXPECT_EQ(host.m_tab.GetSafeHwnd(), host.GetDlgItem(1000));
    EXPECT_EQ(host.m_tab.InsertItem(0, u"欢迎"), 0);
    // The first tab inserted becomes the current one without being selected.
    EXPECT_EQ(host.m_tab.GetCurSel(), 0);
}

}  // namespace uitest
