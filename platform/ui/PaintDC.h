#pragma once

#include "platform/ui/Wnd.h"

#include <QPainter>

// Painting a window inside its OnPaint handler.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc();
    // Draws the icon at the system's icon size (SM_CXICON by SM_CYICON) with its corner at x, y.
    BOOL DrawIcon(int x, int y, const HICON& hIcon);

private:
    QPainter m_painter;
};
