/*
 * Paints on a window's widget through one QPainter that lives as long as the object.
 */
#include "platform/ui/PaintDC.h"

#include "platform/ui/SystemMetrics.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_painter(pWnd->GetSafeHwnd()) {}

HDC CPaintDC::GetSafeHdc()
{
    return &m_painter;
}

BOOL CPaintDC::DrawIcon(int x, int y, const HICON& hIcon)
{
    // The painter is inactive if it could not begin on the widget.
    if (!m_painter.isActive() || hIcon.isNull())
        return FALSE;
    hIcon.paint(&m_painter, QRect(x, y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    return TRUE;
}
