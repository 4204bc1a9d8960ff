// Linked into a Qt program, closes its first window as soon as the window has been painted, as a
// click on its close box would, so that the program ends: the time from the process's start to
// its window on screen, measured from outside.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class CloseWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // After the paint that is under way, children included.
            QTimer::singleShot(0, widget, &QWidget::close);
        }
        return false;
    }
};

// Runs as the application object is made, before the program's own code.
void WatchTheFirstWindow()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new CloseWhenShown(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchTheFirstWindow)
