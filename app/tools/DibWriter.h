#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Device-independent bitmaps as the window resources store them: little-endian headers,
// rows bottom-up, every row padded to four bytes.

// A .bmp file: 24 bits per pixel, uncompressed, no colour table, `pixelsPerMetre` on both axes.
QByteArray EncodeBitmap24(const QImage& picture, int pixelsPerMetre);

// A .ico file with one 32-bit DIB entry (colour with alpha, then the AND mask) per picture.
QByteArray EncodeIcon32(const QList<QImage>& pictures);
