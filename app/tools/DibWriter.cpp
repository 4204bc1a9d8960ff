/*
 * Builds .bmp and .ico files in memory, appending every header field and pixel byte by byte, so
 * that neither struct packing nor the host's byte order matters. Sizes are worked out before
 * pixels are written, because the headers come first and state the length of what follows. The
 * icon encoder therefore finishes each image before it writes the directory, whose offsets add up
 * the finished lengths.
 */
#include "app/tools/DibWriter.h"

#include <QtEndian>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kIconDirSize = 6;
constexpr int kIconEntrySize = 16;

void Put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Rounds up to a multiple of four: 5 bytes give (5 + 3) / 4 * 4 = 8, and 8 stay 8.
int PaddedRow(int bytes)
{
    return (bytes + 3) / 4 * 4;
}

// BITMAPINFOHEADER with BI_RGB and no colour table.
void PutInfoHeader(QByteArray& out, int width, int height, int bits, int imageSize, int pixelsPerMetre)
{
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<quint32>(width));
    // A positive height declares the rows bottom-up, which is why the encoders loop from the last
    // row to the first.
    Put32(out, static_cast<quint32>(height));
    Put16(out, 1);
    Put16(out, static_cast<quint16>(bits));
    Put32(out, 0);
    Put32(out, static_cast<quint32>(imageSize));
    Put32(out, static_cast<quint32>(pixelsPerMetre));
    Put32(out, static_cast<quint32>(pixelsPerMetre));
    Put32(out, 0);
    Put32(out, 0);
}

// One bit a pixel, rounded up to whole bytes and then to four: 48 pixels need 6 bytes and take 8.
int MaskRowSize(int width)
{
    return PaddedRow((width + 7) / 8);
}

// The colour rows and the AND mask of one icon image, with its header; the mask marks the
// fully transparent pixels, for readers that ignore alpha.
QByteArray IconImage(const QImage& source)
{
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    const int width = picture.width();
    const int height = picture.height();
    const int colourSize = width * height * 4;
    const int maskSize = MaskRowSize(width) * height;
    QByteArray out;
    // In an icon the height field counts colour rows and mask rows together: a 48-pixel picture
    // states 96.
    PutInfoHeader(out, width, height * 2, 32, colourSize + maskSize, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            // A QRgb is 0xAARRGGBB, so written little-endian it comes out as blue, green, red,
            // alpha, the order a 32-bit DIB uses.
            Put32(out, picture.pixel(x, y));
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(MaskRowSize(width), '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(picture.pixel(x, y)) == 0) {
                // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x80 >> 2 = 0x20
                // in byte 1.
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
    return out;
}

}  // namespace

QByteArray EncodeBitmap24(const QImage& source, int pixelsPerMetre)
{
    const QImage picture = source.convertToFormat(QImage::Format_RGB32);
    const int rowSize = PaddedRow(picture.width() * 3);
    const int imageSize = rowSize * picture.height();
    QByteArray out;
    out.append("BM", 2);
    Put32(out, static_cast<quint32>(kFileHeaderSize + kInfoHeaderSize + imageSize));
    Put32(out, 0);
    Put32(out, kFileHeaderSize + kInfoHeaderSize);
    PutInfoHeader(out, picture.width(), picture.height(), 24, imageSize, pixelsPerMetre);
    for (int y = picture.height() - 1; y >= 0; --y) {
        // Zeroed at full length, so the padding is already there: 5 pixels fill 15 of 16 bytes.
        QByteArray row(rowSize, '\0');
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            row[x * 3] = static_cast<char>(qBlue(pixel));
            row[x * 3 + 1] = static_cast<char>(qGreen(pixel));
            row[x * 3 + 2] = static_cast<char>(qRed(pixel));
        }
        out.append(row);
    }
    return out;
}

QByteArray EncodeIcon32(const QList<QImage>& pictures)
{
    QList<QByteArray> images;
    for (const QImage& picture : pictures) {
        images.append(IconImage(picture));
    }
    QByteArray out;
    Put16(out, 0);
    // Type 1 marks the file as an icon.
    Put16(out, 1);
    Put16(out, static_cast<quint16>(pictures.size()));
    // The first image follows the whole directory: with four pictures it starts at 6 + 16 * 4 =
    // 70.
    quint32 offset = kIconDirSize + kIconEntrySize * pictures.size();
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // A width or height of 256 is stored as 0.
        out.append(static_cast<char>(pictures[i].width() & 0xFF));
        out.append(static_cast<char>(pictures[i].height() & 0xFF));
        out.append('\0');
        out.append('\0');
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<quint32>(images[i].size()));
        Put32(out, offset);
        offset += images[i].size();
    }
    for (const QByteArray& image : images) {
        out.append(image);
    }
    return out;
}
