// The four information pages against their texts as written down in texts/.
#include <QTest>

#include "pages/PageIds.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/Fixtures.h"

namespace {

// The file is read as UTF-8 and turned into UTF-16, the form of the page's string.
std::u16string ExpectedText(const char* file)
{
    return QString::fromStdString(LoadFixture(std::string("app/texts/") + file)).toStdU16String();
}

struct PageCase {
    const char* name;
    int tab;
    int edit;
    const char* file;
};

class InfoPageTest : public MainWindowFixture, public testing::WithParamInterface<PageCase> {
protected:
    // The cast is unchecked, so the tab must hold a CTextPage. The cases leave out tab 2, the
    // Download page.
    CTextPage& Page() { return *static_cast<CTextPage*>(m_dlg.m_pages[GetParam().tab]); }
};

TEST_P(InfoPageTest, HoldsItsWholeText)
{
    EXPECT_EQ(Page().m_strText, ExpectedText(GetParam().file));
}

// Compares what the widget shows, while the test above compares the string behind it, so a text
// that never reaches the box fails only here.
TEST_P(InfoPageTest, ShowsItsWholeTextWhenItsTabIsFirstSelected)
{
    ClickTab(m_dlg.m_tab, GetParam().tab);
    const QPlainTextEdit* edit = EditOf(Page(), GetParam().edit);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(ShownText(*edit), ExpectedText(GetParam().file));
}

TEST_P(InfoPageTest, IsReadOnlyWrappedAndWithoutFrame)
{
    ClickTab(m_dlg.m_tab, GetParam().tab);
    QPlainTextEdit* edit = EditOf(Page(), GetParam().edit);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(edit->frameShape(), QFrame::NoFrame);
    // Typing and deleting must have no effect. UpdateData(TRUE) then copies the box back into the
    // string, so an accepted key would show up as a difference from the file.
    QTest::keyClicks(edit, QStringLiteral("typed"));
    QTest::keyClick(edit, Qt::Key_Delete);
    Page().UpdateData(TRUE);
    EXPECT_EQ(Page().m_strText, ExpectedText(GetParam().file));
}

// The tab numbers are indexes into m_pages and have to follow the order of the tabs.
INSTANTIATE_TEST_SUITE_P(Pages, InfoPageTest,
                         testing::Values(PageCase{"Welcome", 0, IDC_WELCOME_EDIT, "welcome.txt"},
                                         PageCase{"Intro", 1, IDC_INTRO_EDIT, "intro.txt"},
                                         PageCase{"About", 3, IDC_ABOUT_EDIT, "about.txt"},
                                         PageCase{"History", 4, IDC_HISTORY_EDIT, "history.txt"}),
                         CaseName());

}  // namespace
