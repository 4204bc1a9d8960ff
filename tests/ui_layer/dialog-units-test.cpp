/*
 * Pins the arithmetic that turns a dialog template's units and font into pixels, first on plain
 * numbers and then on created windows. The table tests feed fixed inputs to the rounding helpers.
 * The later ones build a font from a face, size and weight, measure its base units and compare
 * real controls with rectangles mapped through those units. Those expected positions are computed
 * from the font at hand, so they don't depend on fixed pixel metrics.
 */
#include <gtest/gtest.h>

#include "TestWindows.h"
#include "platform/ui/DialogUnits.h"
#include "tests/support/CaseName.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

namespace uitest {

struct AverageCase {
    const char* name;
    int advance;
    int expected;
};

class AverageCharWidth : public testing::TestWithParam<AverageCase> {};

TEST_P(AverageCharWidth, RoundsTheMeanOfTheLetters)
{
    EXPECT_EQ(ui::AverageCharWidth(GetParam().advance), GetParam().expected);
}

// 52 letters: 286 is 5.5 each, which rounds up; 285 is 5.48, which rounds down.
INSTANTIATE_TEST_SUITE_P(Cases, AverageCharWidth,
                         testing::Values(AverageCase{"Whole", 312, 6}, AverageCase{"HalfRoundsUp", 286, 6},
                                         AverageCase{"JustBelowHalf", 285, 5}, AverageCase{"Zero", 0, 0}),
                         CaseName());

struct MulDivCase {
    const char* name;
    int a;
    int b;
    int c;
    int expected;
};

class MulDiv : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDiv, RoundsHalfAwayFromZero)
{
    const MulDivCase& c = GetParam();
    EXPECT_EQ(ui::MulDiv(c.a, c.b, c.c), c.expected);
}

// 7 * 6 / 4 is 10.5 and gives 11; -7 * 6 / 4 gives -11, not -10; 8 * 96 / 72 is 10.67 and gives
// 11.
INSTANTIATE_TEST_SUITE_P(Cases, MulDiv,
                         testing::Values(MulDivCase{"Exact", 8, 6, 4, 12}, MulDivCase{"HalfUp", 7, 6, 4, 11},
                                         MulDivCase{"BelowHalf", 5, 5, 4, 6}, MulDivCase{"NegativeHalf", -7, 6, 4, -11},
                                         MulDivCase{"EightPoints", 8, 96, 72, 11},
                                         MulDivCase{"NinePoints", 9, 96, 72, 12}),
                         CaseName());

// Left is 12.25, giving 12; top 38.5, giving 39; width 472.5, giving 473; height 171.5, giving
// 172. The size is scaled as a size, not taken between mapped edges: the bottom edge at 120 units
// would map to 210, while 39 + 172 is 211.
TEST(MapDialogRect, ConvertsEachNumberOnItsOwnAxis)
{
    // Width 7 and height 14: across 7/4 pixels a unit, down 14/8.
    EXPECT_EQ(ui::MapDialogRect(QRect(7, 22, 270, 98), {7, 14}), QRect(12, 39, 473, 172));
}

TEST(DialogFont, ShellDialogFontBecomesAChineseFontAtTheTemplateSize)
{
#ifdef _WIN32
    GTEST_SKIP() << "Qt's offscreen platform finds no fonts on Windows, so no face can be matched there";
#endif
    const QFont font = ui::DialogFont({QStringLiteral("MS Shell Dlg"), 9, 0, false});
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("WenQuanYi Micro Hei"));
    // 9 points at 96 pixels per 72 points are 9 * 96 / 72 = 12 pixels.
    EXPECT_EQ(font.pixelSize(), 12);
    // A weight of 0 has to come out as the normal weight.
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'载')));
}

TEST(DialogFont, BaseUnitsComeFromTheLettersAndTheLineHeight)
{
    const QFont font = ui::DialogFont({QStringLiteral("MS Shell Dlg"), 8, 400, false});
    const QFontMetrics metrics(font);
    const ui::DialogBaseUnits units = ui::MeasureBaseUnits(font);
    EXPECT_EQ(units.height, metrics.height());
    // The rounded mean lies within half a pixel of the letters' mean advance.
    int sum = 0;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        sum += metrics.horizontalAdvance(QChar(letter)) + metrics.horizontalAdvance(QChar(letter + 32));
    // Half a pixel for each of 52 letters is 26, so the sums can be compared without dividing.
    EXPECT_LE(std::abs(units.width * 52 - sum), 26);
}

TEST(DialogFont, ControlsArePlacedInPixelsOfTheTemplateFont)
{
    TestPage page;
    ASSERT_TRUE(page.Create(900));
    const ui::DialogBaseUnits units =
        ui::MeasureBaseUnits(ui::DialogFont({QStringLiteral("MS Shell Dlg"), 8, 400, false}));
    EXPECT_EQ(page.GetDlgItem(1006)->geometry(), ui::MapDialogRect(QRect(7, 22, 270, 98), units));
    EXPECT_EQ(page.GetDlgItem(1007)->geometry(), ui::MapDialogRect(QRect(12, 132, 78, 36), units));
    CRect client;
    page.GetClientRect(&client);
    EXPECT_EQ(client.Width(), ui::MulDiv(284, units.width, 4));
    EXPECT_EQ(client.Height(), ui::MulDiv(183, units.height, 8));
}

TEST(DialogFont, ABitmapKeepsItsOwnSizeAtItsPlace)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    const ui::DialogBaseUnits units =
        ui::MeasureBaseUnits(ui::DialogFont({QStringLiteral("MS Shell Dlg"), 9, 0, false}));
    const auto* banner = host.GetDlgItem(-1);
    ASSERT_NE(qobject_cast<const QLabel*>(banner), nullptr);
    // Only the mapped corner counts; the 183 by 34 units give way to the picture's 20 by 10
    // pixels.
    EXPECT_EQ(banner->geometry(), QRect(ui::MapDialogRect(QRect(42, 6, 183, 34), units).topLeft(), QSize(20, 10)));
}

}  // namespace uitest
