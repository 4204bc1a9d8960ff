#include <gtest/gtest.h>

#include "TestWindows.h"
#include "tests/support/WindowControls.h"

#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace uitest {

QPushButton* ButtonOf(const CWnd& window, int id)
{
    return qobject_cast<QPushButton*>(window.GetDlgItem(id));
}

// A host with three tabs, shown, as the program's main window is.
class TabHost : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create(901));
        for (int index = 0; index < 3; ++index)
            m_host.m_tab.InsertItem(index, u"页" + std::u16string(1, u'0' + index));
    }

    TestHost m_host;
};

// A window class whose map has no rows of its own, as the information pages have.
class EmptyMapHost : public CDialog {
public:
    EmptyMapHost() : CDialog(901) {}

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EmptyMapHost, CDialog)
END_MESSAGE_MAP()

TEST(MessageMap, AClickReachesTheButtonsHandler)
{
    TestPage page;
    int presses1007 = 0;
    page.m_onButton1007 = [&] { ++presses1007; };
    ASSERT_TRUE(page.Create(900));
    ButtonOf(page, 1007)->click();
    ButtonOf(page, 1007)->click();
    ButtonOf(page, 1008)->click();
    EXPECT_EQ(presses1007, 2);
    EXPECT_EQ(page.m_nPresses1008, 1);
}

TEST(MessageMap, AnIdTheClassDoesNotMapFallsToTheBaseMap)
{
    // The host's map has no row for IDOK; CDialog's row runs OnOK, which ends the dialog.
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    ASSERT_TRUE(host.IsWindowVisible());
    ButtonOf(host, IDOK)->click();
    EXPECT_FALSE(host.IsWindowVisible());
}

TEST(MessageMap, AnEmptyMapPassesEverythingToTheBase)
{
    EmptyMapHost host;
    ASSERT_TRUE(host.Create(901));
    ButtonOf(host, IDOK)->click();
    EXPECT_FALSE(host.IsWindowVisible());
}

TEST_F(TabHost, InsertingTabsSelectsTheFirstWithoutNotifying)
{
    EXPECT_EQ(m_host.m_tab.GetCurSel(), 0);
    m_host.m_tab.InsertItem(0, u"前");
    EXPECT_EQ(m_host.m_tab.GetCurSel(), 1);  // the selected tab moved along
    EXPECT_TRUE(m_host.m_notifications.empty());
}

TEST_F(TabHost, ChoosingATabNotifiesAfterTheSelectionChanged)
{
    ClickTab(m_host.m_tab, 2);
    ASSERT_EQ(m_host.m_notifications.size(), 1u);
    EXPECT_EQ(m_host.m_notifications[0].code, TCN_SELCHANGE);
    EXPECT_EQ(m_host.m_notifications[0].idFrom, 1000u);
    EXPECT_EQ(m_host.m_notifications[0].hwndFrom, m_host.m_tab.GetSafeHwnd());
    EXPECT_EQ(m_host.m_selections, std::vector<int>{2});
}

TEST_F(TabHost, ClickingTheSelectedTabSendsNothing)
{
    ClickTab(m_host.m_tab, 1);
    ClickTab(m_host.m_tab, 1);
    ClickTab(m_host.m_tab, 0);
    ClickTab(m_host.m_tab, 0);
    EXPECT_EQ(m_host.m_selections, (std::vector<int>{1, 0}));
}

}  // namespace uitest
