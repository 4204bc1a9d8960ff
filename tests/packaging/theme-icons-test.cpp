// The icon the desktop's menu shows, saved in the hicolor theme's sizes: each file must be the
// program's art at that size, so a change to the art without `sorvane_pictures` fails here.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "app/tools/Pictures.h"

namespace {

class ThemeIcon : public testing::TestWithParam<int> {};

QString IconFile(int size)
{
    return QStringLiteral(SORVANE_THEME_ICONS_DIR "/%1x%1/apps/sorvane.png").arg(size);
}

TEST_P(ThemeIcon, IsTheDiscIconDrawnAtItsSize)
{
    const int size = GetParam();
    const QImage saved(IconFile(size));
    ASSERT_FALSE(saved.isNull()) << IconFile(size).toStdString() << " is missing or not a PNG";
    ASSERT_EQ(saved.size(), QSize(size, size));
    EXPECT_TRUE(saved.hasAlphaChannel());
    EXPECT_EQ(qAlpha(saved.pixel(0, 0)), 0) << "the corners are transparent";
    const QImage drawn = DrawDiscIcon(size).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(saved.convertToFormat(QImage::Format_ARGB32) == drawn)
        << "differs from the art: cmake --build BUILD --target sorvane_pictures draws it again";
}

INSTANTIATE_TEST_SUITE_P(HicolorSizes, ThemeIcon, testing::Values(16, 24, 32, 48, 128, 256),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "px"; });

}  // namespace
