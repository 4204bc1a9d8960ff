/*
 * Drives the window classes and checks them against the Qt widgets behind them, from creation and
 * the modal loop to geometry, painting and icons. The usual setup creates a host from template 901
 * and, where a child is needed, a page from template 900 inside the host's tab control.
 * GetSafeHwnd() gives the QWidget itself, so Qt's own answers can be compared; it is null while an
 * object has no window.
 */
#include <gtest/gtest.h>

#include "TestWindows.h"
#include "platform/ui/WinApp.h"
#include "tests/support/WindowControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

namespace uitest {

TEST(Create, MakesAHiddenChildThatStaysHiddenWhenItsParentShows)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    host.ShowWindow(SW_HIDE);
    TestPage page;
    // Qt shows children along with their parent unless they were hidden explicitly, so the page
    // must be hidden in its own right to stay so below.
    ASSERT_TRUE(page.Create(900, &host.m_tab));
    EXPECT_EQ(page.GetSafeHwnd()->parentWidget(), host.m_tab.GetSafeHwnd());
    EXPECT_FALSE(page.GetSafeHwnd()->isWindow());
    host.ShowWindow(SW_SHOW);
    EXPECT_TRUE(host.IsWindowVisible());
    EXPECT_FALSE(page.IsWindowVisible());
    EXPECT_FALSE(page.ShowWindow(SW_SHOW));  // it was hidden
    EXPECT_TRUE(page.IsWindowVisible());
}

TEST(Create, ShowsATopLevelTemplateWithTheVisibleStyle)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    EXPECT_TRUE(host.GetSafeHwnd()->isWindow());
    EXPECT_TRUE(host.IsWindowVisible());
    EXPECT_EQ(host.GetSafeHwnd()->windowTitle(), QStringLiteral("Host"));
}

TEST(Create, AModalFrameHasACloseBoxAndAFixedSize)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    const QWidget* window = host.GetSafeHwnd();
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keeps a Qt window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST(Create, FailsWithoutItsTemplate)
{
    CDialog dialog(4242);
    EXPECT_FALSE(dialog.Create(4242));
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    // It must come back at once: without a window, nothing could end the loop.
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(Create, AChildGoesWithItsParentWindow)
{
    // Declared outside the block so that it outlives the host. The parent deletes the page's
    // widget, and the page object must then answer null instead of keeping a dangling pointer.
    TestPage page;
    {
        TestHost host;
        ASSERT_TRUE(host.Create(901));
        ASSERT_TRUE(page.Create(900, &host.m_tab));
    }
    EXPECT_EQ(page.GetSafeHwnd(), nullptr);
}

TEST(DoModal, RunsOnInitDialogShowsTheWindowAndDestroysItAtTheEnd)
{
    TestHost host;
    bool visibleInLoop = false;
    bool attachedInLoop = false;
    // Queued first because DoModal blocks; the lambda runs inside its loop and records the state
    // there, as the window is gone once DoModal returns.
    QTimer::singleShot(0, [&] {
        visibleInLoop = host.IsWindowVisible();
        attachedInLoop = host.m_tab.GetSafeHwnd() != nullptr;  // by OnInitDialog's exchange
        host.EndDialog(77);
    });
    EXPECT_EQ(host.DoModal(), 77);
    EXPECT_TRUE(visibleInLoop);
    EXPECT_TRUE(attachedInLoop);
    EXPECT_EQ(host.GetSafeHwnd(), nullptr);
    EXPECT_EQ(host.m_tab.GetSafeHwnd(), nullptr);
}

TEST(DoModal, TheOkButtonEndsWithOk)
{
    TestHost host;
    QTimer::singleShot(0, [&host] { qobject_cast<QAbstractButton*>(host.GetDlgItem(IDOK))->click(); });
    EXPECT_EQ(host.DoModal(), IDOK);
}

TEST(Window, MovesAndMeasuresInItsParentsCoordinates)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    TestPage page;
    ASSERT_TRUE(page.Create(900, &host.m_tab));
    CRect area;
    host.m_tab.GetClientRect(&area);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.Width(), host.m_tab.GetSafeHwnd()->width());
    // Takes 4 from the left, 24 from the top and 4 from the right and bottom: the width shrinks by
    // 8, the height by 28.
    area.DeflateRect(4, 24, 4, 4);
    page.MoveWindow(area.left, area.top, area.Width(), area.Height());
    EXPECT_EQ(page.GetSafeHwnd()->geometry(), QRect(4, 24, area.Width(), area.Height()));
    CRect client;
    page.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, area.Width(), area.Height()));
    // CRect holds edges, QRect a size: 11 - 1 gives the width 10, 22 - 2 the height 20.
    page.MoveWindow(CRect(1, 2, 11, 22));
    EXPECT_EQ(page.GetSafeHwnd()->geometry(), QRect(1, 2, 10, 20));
}

TEST(Window, TheRowOfTabsFitsAboveThePagesFromTheStart)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    host.m_tab.InsertItem(0, u"欢迎");
    const QTabBar* bar = TabBarOf(host.m_tab);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, host.m_tab.GetSafeHwnd()->width(), 22));
    // A tab with no height yet would pass the check below without proving anything.
    EXPECT_GT(bar->tabRect(0).height(), 0);
    EXPECT_LE(bar->tabRect(0).bottom(), 22);
}

TEST(Window, ShowWindowTellsWhetherItWasShown)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    // The result is the visibility before the call, not success: the first hide gives true, the
    // second false, and the show gives false although it works.
    EXPECT_TRUE(host.ShowWindow(SW_HIDE));
    EXPECT_FALSE(host.IsWindowVisible());
    EXPECT_FALSE(host.ShowWindow(SW_HIDE));
    EXPECT_FALSE(host.ShowWindow(SW_SHOW));
    EXPECT_TRUE(host.IsWindowVisible());
}

TEST(Window, IsIconicWhileMinimised)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    EXPECT_FALSE(host.IsIconic());
    host.GetSafeHwnd()->showMinimized();
    EXPECT_TRUE(host.IsIconic());
}

TEST(Window, RedrawWindowPaintsBeforeItReturns)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    QApplication::processEvents();  // the platform shows the window on the screen
    ASSERT_TRUE(host.GetSafeHwnd()->windowHandle()->isExposed());
    // Counted after the pending events, so the first showing's own paints are left out. No event
    // loop runs between the call and the check, so the paint must happen within RedrawWindow.
    const int before = host.m_nPaints;
    ASSERT_TRUE(host.RedrawWindow());
    EXPECT_EQ(host.m_nPaints, before + 1);
}

TEST(Window, TheIconSetLastIsTheWindowIcon)
{
    CWinApp app;
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    const HICON icon = app.LoadIcon(7);
    // SetIcon returns the icon it replaces: none at first, then the one just set, although the
    // second argument differs. QIcon has no equality operator, hence the comparison by cacheKey().
    EXPECT_TRUE(host.SetIcon(icon, TRUE).isNull());
    EXPECT_EQ(host.SetIcon(icon, FALSE).cacheKey(), icon.cacheKey());
    EXPECT_EQ(host.GetSafeHwnd()->windowIcon().cacheKey(), icon.cacheKey());
}

TEST(Window, AWindowlessObjectAnswersHarmlessly)
{
    CTabCtrl tab;
    // Starts out non-empty, so the check shows that GetClientRect wrote zeros into it.
    CRect rect(1, 1, 2, 2);
    tab.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect());
    EXPECT_EQ(tab.InsertItem(0, u"x"), -1);
    EXPECT_EQ(tab.GetCurSel(), -1);
    EXPECT_FALSE(tab.ShowWindow(SW_SHOW));
    EXPECT_FALSE(tab.RedrawWindow());
}

}  // namespace uitest
