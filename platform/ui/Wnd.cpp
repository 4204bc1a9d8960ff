/*
 * Passes window calls on to a Qt widget held in a QPointer, which turns null by itself when Qt
 * deletes the widget. Until Attach has set one, and again once the widget is gone, calls that need
 * it do nothing or give a fallback such as FALSE. Message maps and data exchange go through
 * virtual methods, so a derived class's version is the one that runs.
 */
#include "platform/ui/Wnd.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"

#include <QAccessible>
#include <QPainter>

const ui::MessageMap* CWnd::GetThisMessageMap()
{
    static const ui::MessageMapEntry entries[] = {{0, 0, 0, nullptr}};
    static const ui::MessageMap map{nullptr, entries};
    return &map;
}

const ui::MessageMap* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

HWND CWnd::GetSafeHwnd() const
{
    return m_widget.data();
}

void CWnd::Attach(QWidget* widget)
{
    m_widget = widget;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_widget)
        return FALSE;
    // isHidden looks at the widget's own state, not at its parents: a child shown inside a hidden
    // page gives TRUE here but FALSE in IsWindowVisible.
    const BOOL wasShown = m_widget->isHidden() ? FALSE : TRUE;
    m_widget->setVisible(nCmdShow != SW_HIDE);
    return wasShown;
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    if (m_widget)
        m_widget->setGeometry(x, y, nWidth, nHeight);
}

void CWnd::MoveWindow(const CRect& rect, BOOL bRepaint)
{
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), bRepaint);
}

void CWnd::GetClientRect(CRect* rect) const
{
    *rect = m_widget ? CRect(0, 0, m_widget->width(), m_widget->height()) : CRect();
}

void CWnd::SetWindowText(const std::u16string& text)
{
    if (!m_widget)
        return;
    const QString name = QString::fromStdU16String(text);
    if (m_widget->isWindow()) {
        m_widget->setWindowTitle(name);
        return;
    }
    m_widget->setAccessibleName(name);
    // Just the direct children are visited, and one that already reports an accessible name keeps
    // it.
    for (QWidget* control : m_widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        if (accessible && accessible->text(QAccessible::Name).isEmpty())
            control->setAccessibleName(name);
    }
}

BOOL CWnd::RedrawWindow()
{
    if (!m_widget)
        return FALSE;
    m_widget->repaint();
    return TRUE;
}

BOOL CWnd::IsIconic() const
{
    return m_widget && m_widget->isMinimized() ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const
{
    return m_widget && m_widget->isVisible() ? TRUE : FALSE;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL)
{
    if (!m_widget)
        return {};
    HICON previous = m_widget->windowIcon();
    m_widget->setWindowIcon(hIcon);
    return previous;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_ICONERASEBKGND || !m_widget || wParam == 0)
        return 0;
    // wParam carries a QPainter pointer cast to an integer; the caller must pass a painter that is
    // alive and active.
    auto* painter = reinterpret_cast<QPainter*>(wParam);
    painter->fillRect(m_widget->rect(), m_widget->palette().window());
    return 1;
}

HWND CWnd::GetDlgItem(int nID) const
{
    return m_widget ? ui::FindControl(m_widget, nID) : nullptr;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange exchange(this, bSaveAndValidate);
    // The direction travels in the exchange object. The base version is empty, so a class without
    // an override moves nothing and still gets TRUE.
    DoDataExchange(&exchange);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::OnPaint() {}
