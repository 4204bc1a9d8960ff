/*
 * A zero-interval timer looks for a modal message box on each pass of the event loop, copies what
 * the first one shows into the public fields and closes it.
 */
#include "tests/support/ErrorBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>

ErrorBoxWatcher::ErrorBoxWatcher()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
    m_timer.start(0);
}

void ErrorBoxWatcher::Look()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return;
    m_timer.stop();
    m_seen = true;
    m_title = box->windowTitle();
    m_text = box->text();
    m_icon = box->icon();
    for (const QAbstractButton* button : box->buttons())
        m_buttons << button->text();
    box->done(QMessageBox::Ok);
}
