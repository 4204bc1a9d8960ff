#include "platform/ui/DialogWindow.h"

#include "platform/ui/DialogAccessible.h"
#include "platform/ui/MessageDispatch.h"

#include <QApplication>
#include <QCloseEvent>

namespace ui {

DialogWindow::DialogWindow(CWnd& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    // Each dialog fills its own background, so that a colour set on the main window stays off
    // the pages inside it.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(palette);
    setAutoFillBackground(true);
    InstallDialogAccessibility();
}

void DialogWindow::closeEvent(QCloseEvent* event)
{
    // As on Windows, the close box is the Cancel command; the handler decides what ends.
    event->ignore();
    Dispatch(m_owner, WM_COMMAND, BN_CLICKED, IDCANCEL);
}

void DialogWindow::paintEvent(QPaintEvent* event)
{
    if (!Dispatch(m_owner, WM_PAINT, 0, 0))
        QWidget::paintEvent(event);
}

}  // namespace ui
