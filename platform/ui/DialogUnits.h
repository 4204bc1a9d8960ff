#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QFont>
#include <QRect>

namespace ui {

// A dialog's base units: the average character width and the character height of its font, in
// pixels. A dialog unit is a quarter of the width across and an eighth of the height down.
struct DialogBaseUnits {
    int width;
    int height;
};

// The template's font. "MS Shell Dlg", which does not exist here, becomes a font with Chinese
// characters at the same size; sizes are taken at 96 dots per inch, as the templates' numbers were.
QFont DialogFont(const FontTemplate& font);

// The width is the average advance of the 52 letters A-Z and a-z, rounded, as Windows measures it.
DialogBaseUnits MeasureBaseUnits(const QFont& font);

// From the total advance of the 52 letters to their rounded average.
int AverageCharWidth(int advanceOf52Letters);

// a * b / c, rounded half away from zero.
int MulDiv(int a, int b, int c);

QRect MapDialogRect(const QRect& dialogUnits, DialogBaseUnits units);

}  // namespace ui
