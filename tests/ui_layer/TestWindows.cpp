/*
 * Lets tests watch what reaches a window: the handlers note button presses, tab changes and paints
 * in public fields, and data exchange ties the template's controls to members.
 */
#include "TestWindows.h"

BEGIN_MESSAGE_MAP(TestPage, CDialog)
    ON_BN_CLICKED(1007, &TestPage::OnButton1007)
    ON_BN_CLICKED(1008, &TestPage::OnButton1008)
END_MESSAGE_MAP()

void TestPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1006, m_strText);
}

void TestPage::OnButton1007()
{
    // Called unchecked; the default does nothing, and a test must not set an empty function.
    m_onButton1007();
}

void TestPage::OnButton1008()
{
    ++m_nPresses1008;
}

BEGIN_MESSAGE_MAP(TestHost, CDialogEx)
    ON_WM_PAINT()
    ON_NOTIFY(TCN_SELCHANGE, 1000, &TestHost::OnTcnSelchangeTab)
END_MESSAGE_MAP()

void TestHost::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, 1000, m_tab);
}

void TestHost::OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Copied, so the record outlasts the message; entry i here and in m_selections belong to the
    // same notification.
    m_notifications.push_back(*pNMHDR);
    m_selections.push_back(m_tab.GetCurSel());
    *pResult = 0;
}

void TestHost::OnPaint()
{
    ++m_nPaints;
    if (m_paint)
        m_paint(*this);
    else
        CDialogEx::OnPaint();
}
