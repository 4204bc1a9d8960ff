#pragma once

#include <QImage>

// The title banner: a music motif beside the program's title, on a light background; 320 by 60
// pixels.
QImage DrawBanner();

// The program's icon at `size` pixels square: a compact disc with a green note, on transparency.
QImage DrawDiscIcon(int size);
