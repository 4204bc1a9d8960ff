#include "platform/ui/DialogWindow.h"

#include "platform/ui/MessageDispatch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace ui {

DialogWindow::DialogWindow(CWnd& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    // Each dialog fills its own background, so that a colour set on the main window stays off
    // the pages inside it.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(palette);
    setAutoFillBackground(true);
}

void DialogWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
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
