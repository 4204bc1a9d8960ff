#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

// The error box that a handler's escaping error opens: read and closed, from inside its own
// event loop, as soon as it shows. The timer goes with the watcher, so nothing looks after the
// test.
class ErrorBoxWatcher {
public:
    ErrorBoxWatcher();
    ErrorBoxWatcher(const ErrorBoxWatcher&) = delete;
    ErrorBoxWatcher& operator=(const ErrorBoxWatcher&) = delete;

    bool m_seen = false;
    QString m_title;
    QString m_text;
    QStringList m_buttons;  // the buttons' texts, in the box's order
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;

private:
    void Look();

    QTimer m_timer;
};
