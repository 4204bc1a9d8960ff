#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QWidget>

class CWnd;

namespace ui {

// Makes the dialog's widget from its template: font, size, frame and controls, all in pixels.
// The controls' clicks and notifications go to `owner`'s message map. The widget is hidden;
// the caller shows it.
QWidget* BuildDialog(const DialogTemplate& dialog, CWnd& owner, QWidget* parent);

// The control `id` among the dialog's own children (not those of its pages), or nullptr.
QWidget* FindControl(const QWidget* dialog, int id);

}  // namespace ui
