#pragma once

#include <QString>

class QWidget;

namespace ui {

// The framework's error box: a critical message with the error's text, over `parent`'s window.
// It returns when the user closes it.
void ShowErrorBox(QWidget* parent, const QString& text);

}  // namespace ui
