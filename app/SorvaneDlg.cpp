#include "app/SorvaneDlg.h"

#include "app/IconPlacement.h"
#include "app/resources/Resource.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WinApp.h"

namespace {

constexpr COLORREF kBackground = RGB(239, 239, 239);

// The pages sit inside the tab control's frame, below a row of tabs 24 pixels high.
constexpr int kPageMargin = 4;
constexpr int kTabRowHeight = 24;

}  // namespace

BEGIN_MESSAGE_MAP(CSorvaneDlg, CDialogEx)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &CSorvaneDlg::OnTcnSelchangeTab)
END_MESSAGE_MAP()

CSorvaneDlg::CSorvaneDlg(CWnd* pParent) : CDialogEx(IDD, pParent), m_hIcon(AfxGetApp()->LoadIcon(IDI_SORVANE)) {}

void CSorvaneDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB, m_tab);
}

BOOL CSorvaneDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetBackgroundColor(kBackground);

    struct Tab {
        const char16_t* caption;
        CDialog* page;
        UINT nIDTemplate;
    };
    const std::array<Tab, 5> tabs{{
        {u"欢迎", &m_pageWelcome, CPageWelcome::IDD},
        {u"介绍", &m_pageIntro, CPageIntro::IDD},
        {u"下载", &m_pageDownload, CPageDownload::IDD},
        {u"关于", &m_pageAbout, CPageAbout::IDD},
        {u"历史", &m_pageHistory, CPageHistory::IDD},
    }};
    for (std::size_t i = 0; i < tabs.size(); ++i)
        m_tab.InsertItem(static_cast<int>(i), tabs[i].caption);
    for (const Tab& tab : tabs) {
        tab.page->Create(tab.nIDTemplate, &m_tab);
        // Not shown: a screen reader names the page, and an information page's box, by its tab.
        tab.page->SetWindowText(tab.caption);
    }

    CRect rect;
    m_tab.GetClientRect(&rect);
    rect.DeflateRect(kPageMargin, kTabRowHeight, kPageMargin, kPageMargin);
    for (const Tab& tab : tabs)
        tab.page->MoveWindow(rect);

    for (std::size_t i = 0; i < tabs.size(); ++i)
        m_pages[i] = tabs[i].page;
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
    m_nCurPage = 0;
    return TRUE;
}

// Minimised, the window shows its icon centred in the client area.
void CSorvaneDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialogEx::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    dc.DrawIcon(CentredIconOffset(rect.Width(), cxIcon), CentredIconOffset(rect.Height(), cyIcon), m_hIcon);
}

HCURSOR CSorvaneDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

// With no tab selected (-1) there is no page to show instead, so the shown page stays.
void CSorvaneDlg::OnTcnSelchangeTab(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const int selected = m_tab.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(m_pages.size()))
        return;
    m_pages[m_nCurPage]->ShowWindow(SW_HIDE);
    m_nCurPage = selected;
    m_pages[m_nCurPage]->ShowWindow(SW_SHOW);
}
