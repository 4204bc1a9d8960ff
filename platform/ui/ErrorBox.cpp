/*
 * Shows a critical message box titled with the application's name, with or without a parent.
 */
#include "platform/ui/ErrorBox.h"

#include "platform/ui/WinApp.h"

#include <QMessageBox>
#include <QWidget>

namespace ui {

void ShowErrorBox(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent ? parent->window() : nullptr, QString::fromStdU16String(AfxGetAppName()), text);
}

}  // namespace ui
