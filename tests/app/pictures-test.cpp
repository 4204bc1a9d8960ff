// The embedded pictures as the window resources store them: header fields read byte by byte.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>

#include "app/resources/Resource.h"

namespace {

QByteArray Resource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "resource missing: " << path.toStdString();
        return {};
    }
    return file.readAll();
}

QByteArray Banner()
{
    return Resource(QStringLiteral(":/bitmaps/%1.bmp").arg(IDB_BANNER));
}

QByteArray Icon()
{
    return Resource(QStringLiteral(":/icons/%1.ico").arg(IDI_SORVANE));
}

std::uint32_t U16(const QByteArray& b, int at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}

std::uint32_t U32(const QByteArray& b, int at)
{
    return U16(b, at) | U16(b, at + 2) << 16;
}

std::int32_t S32(const QByteArray& b, int at)
{
    return static_cast<std::int32_t>(U32(b, at));
}

TEST(BannerBitmap, Is320By60At24BitsUncompressedBottomUpAt2834PixelsPerMetre)
{
    const QByteArray bmp = Banner();
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(bmp, 2), static_cast<std::uint32_t>(bmp.size()));
    EXPECT_EQ(U32(bmp, 10), 54u) << "pixels right after the headers: no colour table";
    EXPECT_EQ(U32(bmp, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(S32(bmp, 18), 320);
    EXPECT_EQ(S32(bmp, 22), 60) << "a positive height stores the rows bottom-up";
    EXPECT_EQ(U16(bmp, 26), 1u);
    EXPECT_EQ(U16(bmp, 28), 24u);
    EXPECT_EQ(U32(bmp, 30), 0u) << "BI_RGB";
    EXPECT_EQ(U32(bmp, 34), 320u * 3 * 60);
    EXPECT_EQ(S32(bmp, 38), 2834);
    EXPECT_EQ(S32(bmp, 42), 2834);
    EXPECT_EQ(U32(bmp, 46), 0u) << "no colours used from a table";
    EXPECT_EQ(U32(bmp, 50), 0u);
    EXPECT_EQ(bmp.size(), 54 + 320 * 3 * 60);
}

TEST(BannerBitmap, HasALightBackground)
{
    const QImage banner = QImage::fromData(Banner(), "BMP");
    ASSERT_EQ(banner.size(), QSize(320, 60));
    for (const QPoint corner : {QPoint(0, 0), QPoint(319, 0), QPoint(0, 59), QPoint(319, 59)}) {
        EXPECT_GT(qGray(banner.pixel(corner)), 200) << corner.x() << "," << corner.y();
    }
}

TEST(ProgramIcon, HoldsFourThirtyTwoBitDibImagesOf48To16Pixels)
{
    const QByteArray ico = Icon();
    ASSERT_GE(ico.size(), 6 + 4 * 16);
    EXPECT_EQ(U16(ico, 0), 0u);
    EXPECT_EQ(U16(ico, 2), 1u) << "an icon, not a cursor";
    ASSERT_EQ(U16(ico, 4), 4u);
    const int sizes[] = {48, 32, 24, 16};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(sizes[i]);
        const int entry = 6 + 16 * i;
        EXPECT_EQ(static_cast<std::uint8_t>(ico[entry]), sizes[i]);
        EXPECT_EQ(static_cast<std::uint8_t>(ico[entry + 1]), sizes[i]);
        EXPECT_EQ(U16(ico, entry + 4), 1u);
        EXPECT_EQ(U16(ico, entry + 6), 32u);
        const std::uint32_t length = U32(ico, entry + 8);
        const std::uint32_t offset = U32(ico, entry + 12);
        ASSERT_LE(offset + length, static_cast<std::uint32_t>(ico.size()));
        const int at = static_cast<int>(offset);
        EXPECT_NE(ico.mid(at, 8), QByteArray("\x89PNG\r\n\x1a\n", 8)) << "stored as a bitmap, not PNG";
        EXPECT_EQ(U32(ico, at), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(S32(ico, at + 4), sizes[i]);
        EXPECT_EQ(S32(ico, at + 8), 2 * sizes[i]) << "colour rows and AND mask";
        EXPECT_EQ(U16(ico, at + 14), 32u);
        EXPECT_EQ(U32(ico, at + 16), 0u) << "BI_RGB";
        const std::uint32_t maskRow = (sizes[i] + 31) / 32 * 4;
        EXPECT_EQ(length, 40u + sizes[i] * sizes[i] * 4u + maskRow * sizes[i]);
    }
}

TEST(ProgramIcon, UsesItsAlphaChannel)
{
    const QByteArray ico = Icon();
    const int at = static_cast<int>(U32(ico, 6 + 12)) + 40;
    bool transparent = false;
    bool opaque = false;
    for (int pixel = 0; pixel < 48 * 48; ++pixel) {
        const auto alpha = static_cast<std::uint8_t>(ico[at + pixel * 4 + 3]);
        transparent = transparent || alpha == 0;
        opaque = opaque || alpha == 255;
    }
    EXPECT_TRUE(transparent) << "the corners around the disc";
    EXPECT_TRUE(opaque) << "the disc itself";
}

}  // namespace
