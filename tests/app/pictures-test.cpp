// The embedded pictures as the window resources store them: header fields read byte by byte; and
// every saved picture against the art that draws it, so that a change to the art without
// `cmake --build BUILD --target sorvane_pictures` fails here.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/resources/Resource.h"
#include "app/tools/Pictures.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/CaseName.h"

namespace {

// Reads the resource whole. A missing one is recorded with ADD_FAILURE, since ASSERT macros need a
// void function, and yields an empty array, so a caller should check the size before it indexes
// into the result.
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

// Reads two bytes, low byte first: 0x12 0x0B gives 0x0B12, which is 2834. The casts to uint8_t
// keep a byte of 0x80 or more from being sign-extended into the higher bits. Both `at` and `at +
// 1` must lie within the array.
std::uint32_t U16(const QByteArray& b, int at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}

std::uint32_t U32(const QByteArray& b, int at)
{
    // U16 returns an unsigned 32-bit value, so shifting the upper half by 16 cannot overflow even
    // when its top bit is set.
    return U16(b, at) | U16(b, at + 2) << 16;
}

// For header fields that carry a sign, such as a bitmap's height, where a negative value would
// mean rows stored top-down.
std::int32_t S32(const QByteArray& b, int at)
{
    return static_cast<std::int32_t>(U32(b, at));
}

TEST(BannerBitmap, Is320By60At24BitsUncompressedBottomUpAt2834PixelsPerMetre)
{
    const QByteArray bmp = Banner();
    // 14 bytes of file header and 40 of BITMAPINFOHEADER. This must stop the test on a shorter
    // file, because the reads below reach up to byte 53.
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
    // A row takes 320 * 3 = 960 bytes, already a multiple of 4, so the format adds no padding. The
    // pixels come to 57600 bytes and the file to 57654.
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
    // Fatal, because a picture that fails to decode is null and has no corners to read.
    ASSERT_EQ(banner.size(), QSize(320, 60));
    for (const QPoint corner : {QPoint(0, 0), QPoint(319, 0), QPoint(0, 59), QPoint(319, 59)}) {
        EXPECT_GT(qGray(banner.pixel(corner)), 200) << corner.x() << "," << corner.y();
    }
}

TEST(ProgramIcon, HoldsFourThirtyTwoBitDibImagesOf48To16Pixels)
{
    const QByteArray ico = Icon();
    // The directory is a 6-byte header and four 16-byte entries, 70 bytes in all, and must be
    // there before any entry is read.
    ASSERT_GE(ico.size(), 6 + 4 * 16);
    EXPECT_EQ(U16(ico, 0), 0u);
    EXPECT_EQ(U16(ico, 2), 1u) << "an icon, not a cursor";
    ASSERT_EQ(U16(ico, 4), 4u);
    const int sizes[] = {48, 32, 24, 16};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(sizes[i]);
        // Entries follow the header without gaps: the third, i = 2, starts at byte 38.
        const int entry = 6 + 16 * i;
        EXPECT_EQ(static_cast<std::uint8_t>(ico[entry]), sizes[i]);
        EXPECT_EQ(static_cast<std::uint8_t>(ico[entry + 1]), sizes[i]);
        EXPECT_EQ(U16(ico, entry + 4), 1u);
        EXPECT_EQ(U16(ico, entry + 6), 32u);
        const std::uint32_t length = U32(ico, entry + 8);
        const std::uint32_t offset = U32(ico, entry + 12);
        // The image must end inside the file before its own header is read at `offset`.
        ASSERT_LE(offset + length, static_cast<std::uint32_t>(ico.size()));
        const int at = static_cast<int>(offset);
        EXPECT_NE(ico.mid(at, 8), QByteArray("\x89PNG\r\n\x1a\n", 8)) << "stored as a bitmap, not PNG";
        EXPECT_EQ(U32(ico, at), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(S32(ico, at + 4), sizes[i]);
        // An icon's DIB declares the height of the colour rows and the mask together, so the
        // 48-pixel image says 96.
        EXPECT_EQ(S32(ico, at + 8), 2 * sizes[i]) << "colour rows and AND mask";
        EXPECT_EQ(U16(ico, at + 14), 32u);
        EXPECT_EQ(U32(ico, at + 16), 0u) << "BI_RGB";
        // The AND mask has one bit per pixel, its rows padded to 32 bits: 48 pixels take (48 + 31)
        // / 32 * 4 = 8 bytes, 16 pixels take 4. The 48-pixel image is thus 40 + 9216 + 384 = 9640
        // bytes long.
        const std::uint32_t maskRow = (sizes[i] + 31) / 32 * 4;
        EXPECT_EQ(length, 40u + sizes[i] * sizes[i] * 4u + maskRow * sizes[i]);
    }
}

TEST(ProgramIcon, UsesItsAlphaChannel)
{
    const QByteArray ico = Icon();
    // Byte 18 holds the first entry's image offset, and 40 more skip that image's header. The loop
    // relies on the first entry being the 48-pixel one, which the test above checks.
    const int at = static_cast<int>(U32(ico, 6 + 12)) + 40;
    bool transparent = false;
    bool opaque = false;
    for (int pixel = 0; pixel < 48 * 48; ++pixel) {
        // A pixel is stored as blue, green, red, alpha, so alpha is the fourth byte.
        const auto alpha = static_cast<std::uint8_t>(ico[at + pixel * 4 + 3]);
        transparent = transparent || alpha == 0;
        opaque = opaque || alpha == 255;
    }
    EXPECT_TRUE(transparent) << "the corners around the disc";
    EXPECT_TRUE(opaque) << "the disc itself";
}

// The image of icon entry `index` (0 for 48 pixels, ..., 3 for 16): 32-bit rows, bottom-up, colour
// with alpha.
QImage IconImage(const QByteArray& ico, int index)
{
    const int at = static_cast<int>(U32(ico, 6 + 16 * index + 12));
    // The side comes from the width, as the stored height also counts the mask rows.
    const int side = S32(ico, at + 4);
    // Format_ARGB32 keeps colour and alpha unmultiplied, so the stored bytes go in as they are.
    QImage image(side, side, QImage::Format_ARGB32);
    // The DIB header begins with its own length, which leads to the first pixel.
    const int pixels = at + static_cast<int>(U32(ico, at));
    for (int row = 0; row < side; ++row) {
        for (int x = 0; x < side; ++x) {
            // Rows of 32-bit pixels need no padding, so a pixel's place follows from the row and
            // the side alone.
            const int p = pixels + (row * side + x) * 4;
            const auto byte = [&](int i) { return static_cast<std::uint8_t>(ico[p + i]); };
            // Stored row 0 is the bottom one and goes to y = side - 1. The byte order 2, 1, 0, 3
            // turns blue, green, red, alpha into qRgba's red, green, blue, alpha.
            image.setPixel(x, side - 1 - row, qRgba(byte(2), byte(1), byte(0), byte(3)));
        }
    }
    return image;
}

// How far two pictures of one size lie apart, channel by channel, alpha included. Another version
// of the rasteriser or of the font moves antialiased edges and gradients by a few shades and now
// and then an edge pixel by more; a wrong picture changes much of it, or all of it a little.
struct Difference {
    double meanShades;  // the mean difference of a channel, in shades of 255
    double shareOfPixels;  // the share of pixels with a channel more than kFewShades apart
};

constexpr int kFewShades = 12;
constexpr double kMostMeanShades = 2.0;
// On a 16-pixel icon of 256 pixels this lets 12 pixels differ (4.7%) but not 13 (5.1%).
constexpr double kMostShareOfPixels = 0.05;

// Both pictures must have the same size, since the loops run over the first one's and read the
// second at the same points; LookAlike checks this beforehand.
Difference Compare(const QImage& first, const QImage& second)
{
    // One common format makes the channels comparable whatever each file stored; a picture without
    // alpha counts as opaque.
    const QImage a = first.convertToFormat(QImage::Format_ARGB32);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32);
    long long shades = 0;
    long long apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int channels[] = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))};
            shades += channels[0] + channels[1] + channels[2] + channels[3];
            // The largest of the four differences decides, so a pixel counts once however many
            // channels differ. A difference of exactly kFewShades does not count.
            apart += *std::max_element(std::begin(channels), std::end(channels)) > kFewShades ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(a.width()) * a.height();
    return {static_cast<double>(shades) / (pixels * 4), static_cast<double>(apart) / pixels};
}

testing::AssertionResult LookAlike(const QImage& saved, const QImage& drawn)
{
    if (saved.size() != drawn.size())
        return testing::AssertionFailure() << "sizes differ";
    const Difference difference = Compare(saved, drawn);
    // Both limits must hold: the mean catches a slight change all over, the share a strong one in
    // part of the picture. Two null images agree in size but divide zero by zero, and the
    // resulting NaN fails both comparisons, so they do not pass as alike.
    if (difference.meanShades <= kMostMeanShades && difference.shareOfPixels <= kMostShareOfPixels)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "mean difference " << difference.meanShades << " shades, "
                                       << difference.shareOfPixels * 100 << "% of pixels more than " << kFewShades
                                       << " shades apart";
}

const char* const kRedraw = "differs from the art: cmake --build BUILD --target sorvane_pictures draws it again";

QImage BannerArt()
{
    return DrawBanner(1);
}

TEST(BannerBitmap, IsTheArt)
{
    const QImage saved = QImage::fromData(Banner(), "BMP");
    EXPECT_TRUE(LookAlike(saved, BannerArt())) << kRedraw;
}

// The banner for screens of two pixels to a point: the art drawn at twice the size, not the
// bitmap stretched.
TEST(BannerBitmap, TwiceAsFineIsTheArtAtScaleTwo)
{
    const QImage saved = QImage::fromData(Resource(QStringLiteral(":/bitmaps/%1@2x.png").arg(IDB_BANNER)), "PNG");
    ASSERT_EQ(saved.size(), QSize(640, 120));
    EXPECT_TRUE(LookAlike(saved, DrawBanner(2))) << kRedraw;
    // The same tolerance has to tell the fine picture from the enlarged one; otherwise the check
    // above would also accept a stretched bitmap.
    const QImage stretched = BannerArt().scaled(640, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_FALSE(LookAlike(saved, stretched)) << "no finer than the bitmap stretched";
}

// A reader names the banner by the text its control has in the main window's template.
TEST(BannerBitmap, ItsControlCarriesTheWordsItShows)
{
    const std::optional<ui::DialogTemplate> dialog = ui::LoadDialogTemplate(IDD_SORVANE_DIALOG);
    ASSERT_TRUE(dialog.has_value());
    const auto banner = std::find_if(dialog->controls.begin(), dialog->controls.end(),
                                     [](const ui::ControlTemplate& control) { return control.bitmap == IDB_BANNER; });
    // Stops before the end iterator is dereferenced below.
    ASSERT_NE(banner, dialog->controls.end());
    EXPECT_EQ(banner->text, BannerWords());
}

// The icon resource's four sizes, and the finer icon's two for screens of two pixels to a point.
TEST(ProgramIcon, IsTheArtAtEachSize)
{
    // The sizes stand in the order of the icon's directory entries, because the index into them is
    // also the entry that IconImage reads.
    struct File {
        QString path;
        std::vector<int> sizes;
    };
    const File files[] = {{QStringLiteral(":/icons/%1.ico").arg(IDI_SORVANE), {48, 32, 24, 16}},
                          {QStringLiteral(":/icons/%1@2x.ico").arg(IDI_SORVANE), {96, 64}}};
    for (const File& file : files) {
        const QByteArray ico = Resource(file.path);
        ASSERT_GE(ico.size(), 6);
        // Fatal, so that the loop does not ask IconImage for an entry the file lacks.
        ASSERT_EQ(U16(ico, 4), file.sizes.size()) << file.path.toStdString();
        for (std::size_t i = 0; i < file.sizes.size(); ++i) {
            const int side = file.sizes[i];
            EXPECT_TRUE(LookAlike(IconImage(ico, static_cast<int>(i)), DrawDiscIcon(side)))
                << side << " pixels " << kRedraw;
        }
    }
}

// The icon the desktop's menu shows, saved as PNG files in the hicolor theme's sizes.
class ThemeIcon : public testing::TestWithParam<int> {};

QString ThemeIconFile(int size)
{
    // A single arg() fills both places of %1: size 16 gives "/16x16/apps/sorvane.png".
    return QStringLiteral(SORVANE_THEME_ICONS_DIR "/%1x%1/apps/sorvane.png").arg(size);
}

TEST_P(ThemeIcon, IsTheArtAtItsSize)
{
    const int size = GetParam();
    const QImage saved(ThemeIconFile(size));
    ASSERT_FALSE(saved.isNull()) << ThemeIconFile(size).toStdString() << " is missing or not a PNG";
    ASSERT_EQ(saved.size(), QSize(size, size));
    EXPECT_TRUE(saved.hasAlphaChannel());
    EXPECT_EQ(qAlpha(saved.pixel(0, 0)), 0) << "the corners are transparent";
    EXPECT_TRUE(LookAlike(saved, DrawDiscIcon(size))) << kRedraw;
}

INSTANTIATE_TEST_SUITE_P(HicolorSizes, ThemeIcon, testing::Values(16, 24, 32, 48, 128, 256),
                         [](const testing::TestParamInfo<int>& size) { return std::to_string(size.param) + "px"; });

// What another rasteriser may make of the banner: every colour a shade off, and one small patch
// of pixels quite different.
TEST(PictureComparison, LetsAShadeAndAFewPixelsOfDifferencePass)
{
    // The patch is 64 of 19200 pixels, 0.33%, well under the 5% limit. One shade off in three of
    // four channels adds at most 0.75 to the mean and the inverted patch at most about 0.64, which
    // stays below 2.0 as long as the art is opaque.
    const QImage art = BannerArt();
    QImage redrawn = art.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < redrawn.height(); ++y) {
        for (int x = 0; x < redrawn.width(); ++x) {
            const QRgb p = redrawn.pixel(x, y);
            const bool inPatch = x >= 100 && x < 108 && y >= 10 && y < 18;
            redrawn.setPixel(
                x, y,
                inPatch ? qRgb(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p))
                        : qRgb(std::max(qRed(p) - 1, 0), std::max(qGreen(p) - 1, 0), std::max(qBlue(p) - 1, 0)));
        }
    }
    EXPECT_TRUE(LookAlike(redrawn, art));
}

// Pictures that are not the art, each beside the art it must not pass for.
struct WrongPictureCase {
    // The pictures are given as functions, so they are drawn when the test runs and not when its
    // parameters are made.
    const char* name;
    QImage (*wrong)();
    QImage (*art)();
};

QImage BannerWithRedRaised()
{
    QImage banner = BannerArt().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < banner.height(); ++y) {
        for (int x = 0; x < banner.width(); ++x) {
            const QRgb p = banner.pixel(x, y);
            // Red up to 231 rises by the full 24, twice kFewShades; higher values stop at 255 and
            // rise less. A full rise in this one channel alone adds 24 / 4 = 6 shades to a pixel's
            // mean.
            banner.setPixel(x, y, qRgb(std::min(qRed(p) + 24, 255), qGreen(p), qBlue(p)));
        }
    }
    return banner;
}

QImage BannerMovedRight()
{
    const QImage art = BannerArt();
    QImage moved = art;
    QPainter painter(&moved);
    // The three leftmost columns keep the art's own pixels, and the three rightmost of the shifted
    // copy fall outside. The size stays the same, so the pixels have to give the shift away.
    painter.drawImage(3, 0, art);
    return moved;
}

QImage SmallIconScaledDown()
{
    // Scaled to the size of the real small icon, so that LookAlike cannot reject it on size alone.
    return DrawDiscIcon(24).scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage SmallIcon()
{
    return DrawDiscIcon(16);
}

QImage LargeIconMirrored()
{
    // Flips left and right only, which keeps the size and leaves the verdict to the pixels.
    return DrawDiscIcon(48).mirrored(true, false);
}

QImage LargeIcon()
{
    return DrawDiscIcon(48);
}

class WrongPictureTest : public testing::TestWithParam<WrongPictureCase> {};

TEST_P(WrongPictureTest, DoesNotPassForTheArt)
{
    EXPECT_FALSE(LookAlike(GetParam().wrong(), GetParam().art()));
}

INSTANTIATE_TEST_SUITE_P(Pictures, WrongPictureTest,
                         testing::Values(WrongPictureCase{"BannerRedRaisedBy24Shades", BannerWithRedRaised, BannerArt},
                                         WrongPictureCase{"BannerMovedThreePixelsRight", BannerMovedRight, BannerArt},
                                         WrongPictureCase{"SixteenPixelIconScaledFromTwentyFour", SmallIconScaledDown,
                                                          SmallIcon},
                                         WrongPictureCase{"IconMirrored", LargeIconMirrored, LargeIcon}),
                         CaseName());

}  // namespace
