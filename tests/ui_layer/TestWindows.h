#pragma once

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogEx.h"
#include "platform/ui/TabCtrl.h"

#include <functional>
#include <string>
#include <vector>

// Window classes shaped like the program's, on the test templates of ui-layer-test.qrc.

// A page from template 900: edit box 1006 bound to m_strText, buttons 1007 and 1008.
class TestPage : public CDialog {
public:
    TestPage() : CDialog(900) {}

    std::u16string m_strText;
    // What the two buttons do; each press is counted.
    std::function<void()> m_onButton1007 = [] {};
    int m_nPresses1008 = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnButton1007();
    afx_msg void OnButton1008();

    DECLARE_MESSAGE_MAP()
};

// A top-level window from template 901: tab control 1000 bound to m_tab, an OK button (id 1)
// handled by the base's map; every TCN_SELCHANGE is recorded with the selection it found.
class TestHost : public CDialogEx {
public:
    TestHost() : CDialogEx(901) {}

    CTabCtrl m_tab;
    std::vector<NMHDR> m_notifications;
    std::vector<int> m_selections;
    int m_nPaints = 0;
    // When set, OnPaint draws with it instead of the default painting.
    std::function<void(TestHost&)> m_paint;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()
};
