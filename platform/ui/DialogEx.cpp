/*
 * Colours a dialog through its window's palette; a call before the window exists is dropped.
 */
#include "platform/ui/DialogEx.h"

#include <QColor>
#include <QPalette>

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

void CDialogEx::SetBackgroundColor(COLORREF colour, BOOL)
{
    QWidget* window = GetSafeHwnd();
    if (!window)
        return;
    QPalette palette = window->palette();
    // COLORREF keeps red in the lowest byte: 0x0000FF is red.
    palette.setColor(QPalette::Window, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    window->setPalette(palette);
}
