/*
 * Registers a factory with Qt's accessibility that answers for dialog windows, giving each an
 * interface whose role follows whether the widget is top-level.
 */
#include "platform/ui/DialogAccessible.h"

#include "platform/ui/DialogWindow.h"

#include <QAccessibleWidget>

namespace ui {

namespace {

class DialogAccessibleInterface : public QAccessibleWidget {
public:
    explicit DialogAccessibleInterface(QWidget* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    // Asked each time: a window's parent could change after the interface was made.
    QAccessible::Role role() const override { return widget()->isWindow() ? QAccessible::Dialog : QAccessible::Pane; }
};

QAccessibleInterface* DialogInterface(const QString& className, QObject* object)
{
    // The widget check makes the static_cast below valid, since the class name alone is only a
    // string.
    if (className == QLatin1String(DialogWindow::staticMetaObject.className()) && object->isWidgetType())
        return new DialogAccessibleInterface(static_cast<QWidget*>(object));
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

}  // namespace

void InstallDialogAccessibility()
{
    QAccessible::installFactory(DialogInterface);
}

}  // namespace ui
