#include "platform/ui/DialogUnits.h"

#include <QFontMetrics>

#include <cstdlib>

namespace ui {

namespace {

constexpr int kTemplateDotsPerInch = 96;
constexpr int kPointsPerInch = 72;

// A face with Chinese characters that the system has: on Windows its own, elsewhere the one the
// package depends on.
#ifdef _WIN32
constexpr char16_t kChineseFace[] = u"Microsoft YaHei";
#else
constexpr char16_t kChineseFace[] = u"WenQuanYi Micro Hei";
#endif

QString ActualFace(const QString& templateFace)
{
    if (templateFace.startsWith(QStringLiteral("MS Shell Dlg")))
        return QString::fromUtf16(kChineseFace);
    return templateFace;
}

QFont::Weight ActualWeight(int templateWeight)
{
    // 0 asks for the default weight.
    return templateWeight == 0 ? QFont::Normal : static_cast<QFont::Weight>(templateWeight);
}

}  // namespace

QFont DialogFont(const FontTemplate& font)
{
    QFont result(ActualFace(font.face));
    result.setPixelSize(MulDiv(font.points, kTemplateDotsPerInch, kPointsPerInch));
    result.setWeight(ActualWeight(font.weight));
    result.setItalic(font.italic);
    // WenQuanYi Micro Hei carries no hinting of its own, so hinting means FreeType's auto-hinter,
    // which sorts every one of the face's tens of thousands of characters before the first glyph:
    // more time than building the whole window, for a difference the eye hardly sees.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

DialogBaseUnits MeasureBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {AverageCharWidth(metrics.horizontalAdvance(letters)), metrics.height()};
}

int AverageCharWidth(int advanceOf52Letters)
{
    return (advanceOf52Letters / 26 + 1) / 2;
}

int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QRect MapDialogRect(const QRect& dialogUnits, DialogBaseUnits units)
{
    return {MulDiv(dialogUnits.x(), units.width, 4), MulDiv(dialogUnits.y(), units.height, 8),
            MulDiv(dialogUnits.width(), units.width, 4), MulDiv(dialogUnits.height(), units.height, 8)};
}

}  // namespace ui
