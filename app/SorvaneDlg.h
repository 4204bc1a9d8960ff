#pragma once

#include <array>
#include <cstdint>

#include "app/resources/Resource.h"
#include "pages/PageAbout.h"
#include "pages/PageDownload.h"
#include "pages/PageHistory.h"
#include "pages/PageIntro.h"
#include "pages/PageWelcome.h"
#include "platform/ui/DialogEx.h"
#include "platform/ui/TabCtrl.h"

// The main window: the banner over a tab control that holds the five pages, one shown at a time.
class CSorvaneDlg : public CDialogEx {
public:
    enum { IDD = IDD_SORVANE_DIALOG };

    explicit CSorvaneDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    HICON m_hIcon;
    CTabCtrl m_tab;
    std::array<CDialog*, 5> m_pages{};  // index = tab position
    std::int32_t m_nCurPage = 0;
    CPageWelcome m_pageWelcome;
    CPageIntro m_pageIntro;
    CPageDownload m_pageDownload;
    CPageAbout m_pageAbout;
    CPageHistory m_pageHistory;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
