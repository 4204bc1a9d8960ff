#pragma once

#include <QImage>
#include <QString>

// The title banner: a music motif beside `title`, on a light background; 320 by 60 pixels.
QImage DrawBanner(const QString& title, const QString& subtitle);

// The program's icon at `size` pixels square: a compact disc with a green note, on transparency.
QImage DrawDiscIcon(int size);
