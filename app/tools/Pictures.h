#pragma once

#include <QImage>
#include <QString>

// The title banner: a music motif beside the program's title, on a light background; 320 by 60
// pixels times `scale`, the same picture drawn finer for a screen of that many pixels to a point.
QImage DrawBanner(int scale);
// The words the banner shows, its title then its subtitle, as a screen reader reads them: the main
// window's template gives them to the banner as its text.
QString BannerWords();

// The program's icon at `size` pixels square: a compact disc with a green note, on transparency.
QImage DrawDiscIcon(int size);
