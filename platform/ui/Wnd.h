#pragma once

#include "platform/ui/MessageMap.h"
#include "platform/ui/Rect.h"
#include "platform/ui/WinTypes.h"

#include <QPointer>
#include <QWidget>

#include <string>

class CDataExchange;

// A window: a Qt widget seen through the calls the program makes on it. The object does not own
// the widget; the dialog that builds a window owns it (see CDialog).
class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The widget, or nullptr while the object has no window (before Create, after DoModal).
    HWND GetSafeHwnd() const;

    // SW_SHOW or SW_HIDE; returns whether the window was shown before.
    BOOL ShowWindow(int nCmdShow);
    // Places the window in its parent's client coordinates (a top-level window: on the screen).
    // Qt repaints what moved in any case, so bRepaint changes nothing.
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(const CRect& rect, BOOL bRepaint = TRUE);
    // The client area in the window's own coordinates: left and top are 0.
    void GetClientRect(CRect* rect) const;
    // Repaints the window and its children before returning, even while no events are processed.
    BOOL RedrawWindow();
    BOOL IsIconic() const;
    // Whether the window and every window it lies in are shown.
    BOOL IsWindowVisible() const;
    // Qt keeps one window icon; both the big and the small icon set it. Returns the icon before.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    // Only WM_ICONERASEBKGND, with the paint context as wParam: fills the client area with the
    // window's background. Other messages have no meaning here and give 0.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The window's text. A top-level window shows it as its title. A child window, a page inside
    // a tab control, has no title bar: a screen reader names it by the text, and so its controls
    // that have no words of their own (neither a text nor a label before them). Controls' texts
    // move through data exchange, not through this.
    void SetWindowText(const std::u16string& text);
    // The widget of the control `nID` among the window's own children, or nullptr.
    HWND GetDlgItem(int nID) const;

    // TRUE: controls to members; FALSE: members to controls. Runs DoDataExchange.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The class's message map; the layer routes notifications, clicks and painting through it.
    virtual const ui::MessageMap* GetMessageMap() const;

protected:
    static const ui::MessageMap* GetThisMessageMap();

    virtual void DoDataExchange(CDataExchange* pDX);
    // The default painting: Qt paints the background and the children by itself.
    afx_msg void OnPaint();

    // Makes `widget` this object's window (DDX_Control, CDialog).
    void Attach(QWidget* widget);

private:
    friend void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);

    QPointer<QWidget> m_widget;
};
