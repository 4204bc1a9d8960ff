/*
 * Drives the real main window through its tab control and checks which page is shown, where it
 * lies and what the window carries. A click on a tab must change three things together: the
 * control's selection, m_nCurPage and the visibility of the five pages. ShownPages() gives that
 * visibility as one digit per page in tab order, so "00100" means that only the page of tab 2 is
 * visible. The last group sends Enter and Escape into the pages and expects the page, the window
 * and the text to stay as they were.
 */
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTest>

#include "pages/PageIds.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/CaseName.h"

namespace {

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, StartsOnTheWelcomeTabWithFiveCaptionedTabs)
{
    const auto* bar = TabBarOf(m_dlg.m_tab);
    ASSERT_NE(bar, nullptr);
    // Asserted, not just expected, because the loop below reads five tabs.
    ASSERT_EQ(bar->count(), 5);
    const char16_t* captions[] = {u"欢迎", u"介绍", u"下载", u"关于", u"历史"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar->tabText(i), QString::fromUtf16(captions[i])) << "tab " << i;
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(m_dlg.m_nCurPage, 0);
    EXPECT_EQ(ShownPages(), QStringLiteral("10000"));
}

TEST_F(MainWindowTest, HoldsThePagesInTabOrder)
{
    // The index of a page must equal the index of its tab, since the selection is used for both.
    const std::array<CDialog*, 5> expected{&m_dlg.m_pageWelcome, &m_dlg.m_pageIntro, &m_dlg.m_pageDownload,
                                           &m_dlg.m_pageAbout, &m_dlg.m_pageHistory};
    EXPECT_EQ(m_dlg.m_pages, expected);
    // The pages are children of the tab control, not of the window, so their positions count from
    // the control's corner.
    for (const CDialog* page : m_dlg.m_pages)
        EXPECT_EQ(page->GetSafeHwnd()->parentWidget(), m_dlg.m_tab.GetSafeHwnd());
}

TEST_F(MainWindowTest, IsTitledSorvane)
{
    EXPECT_EQ(m_dlg.GetSafeHwnd()->windowTitle(), QStringLiteral("Sorvane"));
    EXPECT_TRUE(m_dlg.IsWindowVisible());
}

TEST_F(MainWindowTest, ShowsExactlyTheSelectedPage)
{
    struct Step {
        int tab;
        const char* shown;
    };
    // The steps go forward and back and come to tab 4 twice, so a page that is not hidden on
    // leaving shows up as a second 1.
    const Step steps[] = {{2, "00100"}, {4, "00001"}, {1, "01000"}, {3, "00010"}, {0, "10000"}, {4, "00001"}};
    for (const Step& step : steps) {
        ClickTab(m_dlg.m_tab, step.tab);
        EXPECT_EQ(m_dlg.m_nCurPage, step.tab);
        EXPECT_EQ(m_dlg.m_tab.GetCurSel(), step.tab);
        EXPECT_EQ(ShownPages(), QString::fromLatin1(step.shown)) << "after tab " << step.tab;
    }
}

TEST_F(MainWindowTest, ClickingTheSelectedTabChangesNothing)
{
    // The first click selects the tab; the second is the one under test and must not hide the
    // page.
    ClickTab(m_dlg.m_tab, 3);
    ClickTab(m_dlg.m_tab, 3);
    EXPECT_EQ(m_dlg.m_nCurPage, 3);
    EXPECT_EQ(ShownPages(), QStringLiteral("00010"));
}

// Removing the last tab leaves no selection, and the tab control tells the window so: there is no
// page to show instead, so the shown page stays.
TEST_F(MainWindowTest, KeepsItsPageWhenNoTabIsSelected)
{
    ClickTab(m_dlg.m_tab, 2);
    QTabBar* bar = TabBarOf(m_dlg.m_tab);
    ASSERT_NE(bar, nullptr);
    {
        // Tab 2 first, quietly, so that removing the tabs after it leaves it selected to the end.
        const QSignalBlocker quiet(bar);
        bar->moveTab(2, 0);
    }
    // Goes from the last tab down to the first. The selected tab now stands at index 0, so it is
    // removed last and no other tab is selected in between.
    for (int tab = bar->count() - 1; tab >= 0; --tab)
        bar->removeTab(tab);
    // Confirms that the control really reports no selection, the state this test is about; -1 must
    // not be used as a page index.
    ASSERT_EQ(m_dlg.m_tab.GetCurSel(), -1);
    EXPECT_EQ(m_dlg.m_nCurPage, 2);
    EXPECT_EQ(ShownPages(), QStringLiteral("00100"));
}

TEST_F(MainWindowTest, PlacesEveryPageOnTheTabControlsClientAreaBelowTheTabs)
{
    const QRect client = m_dlg.m_tab.GetSafeHwnd()->rect();
    // Leaves 4 pixels at the left, right and bottom and 24 at the top for the tabs: the width
    // loses 4 + 4 = 8 and the height 24 + 4 = 28.
    const QRect expected(client.left() + 4, client.top() + 24, client.width() - 8, client.height() - 28);
    // Rules out a control too small to hold a page, where equal but empty rectangles would prove
    // nothing.
    ASSERT_GT(expected.width(), 0);
    ASSERT_GT(expected.height(), 0);
    for (int i = 0; i < 5; ++i) {
        ClickTab(m_dlg.m_tab, i);
        EXPECT_EQ(m_dlg.m_pages[i]->GetSafeHwnd()->geometry(), expected) << "page " << i;
    }
}

TEST_F(MainWindowTest, CarriesTheIconInAllItsSizes)
{
    const QList<QSize> sizes = m_dlg.GetSafeHwnd()->windowIcon().availableSizes();
    // The four of the icon resource, and twice the two larger for screens of two pixels to a point.
    for (const int side : {16, 24, 32, 48, 64, 96})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    // The window and the dialog's own icon member must offer the same sizes.
    EXPECT_EQ(m_dlg.m_hIcon.availableSizes(), sizes);
}

TEST_F(MainWindowTest, ShowsTheBannerAtItsFullSize)
{
    const QLabel* banner = nullptr;
    // Only direct children are searched, so a label inside a page cannot be taken for the banner.
    // The one with a pixmap is the banner.
    for (const QLabel* label : m_dlg.GetSafeHwnd()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->pixmap().isNull())
            banner = label;
    }
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->pixmap().size(), QSize(320, 60));
    // The label must have the size of the picture as well, or the banner would be cut or
    // surrounded by a gap.
    EXPECT_EQ(banner->size(), QSize(320, 60));
}

// Enter and Escape, pressed in a page's edit box or on the page itself, neither hide the page
// nor close the window.
struct KeyCase {
    const char* name;
    int tab;
    int edit;
    Qt::Key key;
};

// WithParamInterface is used because the fixture already derives from testing::Test.
class PageKeyTest : public MainWindowFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(PageKeyTest, LeavesThePageAndTheWindowShown)
{
    const KeyCase& c = GetParam();
    ClickTab(m_dlg.m_tab, c.tab);
    CDialog* page = m_dlg.m_pages[c.tab];
    QPlainTextEdit* edit = EditOf(*page, c.edit);
    ASSERT_NE(edit, nullptr);
    // Needed above all for the Download box, which can be edited: Enter there must not add a line
    // break.
    const QString before = edit->toPlainText();
    // The key goes first to the edit box and then to the page itself, as the two may handle it on
    // different paths.
    QTest::keyClick(edit, c.key);
    QTest::keyClick(page->GetSafeHwnd(), c.key);
    EXPECT_TRUE(page->IsWindowVisible());
    EXPECT_TRUE(m_dlg.IsWindowVisible());
    EXPECT_EQ(m_dlg.m_nCurPage, c.tab);
    EXPECT_EQ(edit->toPlainText(), before);
}

INSTANTIATE_TEST_SUITE_P(Keys, PageKeyTest,
                         testing::Values(KeyCase{"WelcomeReturn", 0, IDC_WELCOME_EDIT, Qt::Key_Return},
                                         KeyCase{"WelcomeEscape", 0, IDC_WELCOME_EDIT, Qt::Key_Escape},
                                         KeyCase{"IntroReturn", 1, IDC_INTRO_EDIT, Qt::Key_Return},
                                         KeyCase{"IntroEscape", 1, IDC_INTRO_EDIT, Qt::Key_Escape},
                                         KeyCase{"DownloadReturn", 2, IDC_DOWNLOAD_EDIT, Qt::Key_Return},
                                         KeyCase{"DownloadKeypadEnter", 2, IDC_DOWNLOAD_EDIT, Qt::Key_Enter},
                                         KeyCase{"DownloadEscape", 2, IDC_DOWNLOAD_EDIT, Qt::Key_Escape},
                                         KeyCase{"AboutReturn", 3, IDC_ABOUT_EDIT, Qt::Key_Return},
                                         KeyCase{"AboutEscape", 3, IDC_ABOUT_EDIT, Qt::Key_Escape},
                                         KeyCase{"HistoryReturn", 4, IDC_HISTORY_EDIT, Qt::Key_Return},
                                         KeyCase{"HistoryEscape", 4, IDC_HISTORY_EDIT, Qt::Key_Escape}),
                         CaseName());

}  // namespace
