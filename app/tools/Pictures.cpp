/*
 * Draws the banner and the disc icon with QPainter in fixed design units, 320 by 60 and 48 by 48,
 * which the painter's scale turns into the pixels asked for. The coordinates and font sizes below
 * are in those units, so a change of layout holds for every output size. Layers go on back to
 * front, and the order of the calls decides what covers what. Both pictures share DrawBeamedNotes,
 * and the banner's spoken words come from the same strings as its drawn ones.
 */
#include "app/tools/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr QSize kBannerSize(320, 60);
const QColor kNoteGreen(46, 160, 67);
const QColor kInk(38, 70, 120);
const QString kBannerTitle = QStringLiteral("音乐专辑下载助手");
const QString kBannerSubtitle = QStringLiteral("Sorvane · 专辑链接一键提取");

// Two eighth notes joined by a beam, drawn in a box `unit` wide per note; heads sit on `baseline`.
void DrawBeamedNotes(QPainter& painter, QPointF origin, qreal unit, const QColor& colour)
{
    const qreal headW = unit * 0.62;
    const qreal headH = unit * 0.44;
    const qreal stem = unit * 1.9;
    const qreal beam = unit * 0.3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    QPainterPath beamPath;
    // Each top point is the right edge of its stem. The right note stands 1.25 `unit` further
    // along and a quarter `unit` higher, so the beam rises: origin (25, 42) with unit 10 gives
    // (30.4, 23) and (42.9, 20.5).
    const QPointF leftTop(origin.x() + headW - unit * 0.08, origin.y() - stem);
    const QPointF rightTop(origin.x() + unit * 1.25 + headW - unit * 0.08, origin.y() - stem - unit * 0.25);
    beamPath.moveTo(leftTop);
    beamPath.lineTo(rightTop);
    beamPath.lineTo(rightTop + QPointF(0, beam));
    beamPath.lineTo(leftTop + QPointF(0, beam));
    beamPath.closeSubpath();
    painter.drawPath(beamPath);
    for (const QPointF& top : {leftTop, rightTop}) {
        // The right head is raised by the same quarter as its top, which keeps both stems equally
        // long.
        const qreal headY = top.y() == leftTop.y() ? origin.y() : origin.y() - unit * 0.25;
        painter.drawRect(QRectF(top.x() - unit * 0.11, top.y(), unit * 0.11, headY - top.y()));
        painter.save();
        // The origin moves to the head's centre so that the tilt turns the ellipse about itself;
        // restoring afterwards keeps the tilt off the next stem.
        painter.translate(top.x() - headW / 2, headY);
        painter.rotate(-22);
        painter.drawEllipse(QRectF(-headW / 2, -headH / 2, headW, headH));
        painter.restore();
    }
}

void DrawStaff(QPainter& painter, QRectF area, const QColor& colour)
{
    QLinearGradient fade(area.topLeft(), area.topRight());
    fade.setColorAt(0.0, colour);
    // The same colour at zero alpha, so the lines fade out to the right without changing hue.
    fade.setColorAt(1.0, QColor(colour.red(), colour.green(), colour.blue(), 0));
    painter.setPen(QPen(QBrush(fade), 1.0));
    for (int line = 0; line < 5; ++line) {
        // Five lines have four gaps between them: a 28-high area from 16 puts them at 16, 23, 30,
        // 37 and 44.
        const qreal y = area.top() + line * area.height() / 4;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
}

QFont TitleFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // Sized in pixels rather than points, so the screen's resolution has no say and the painter's
    // scale alone enlarges the text.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace

QImage DrawBanner(int scale)
{
    // A new QImage holds arbitrary data; the gradient fill below covers the whole of it before
    // anything else is drawn.
    QImage banner(kBannerSize * scale, QImage::Format_RGB32);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QLinearGradient sky(0, 0, 0, kBannerSize.height());
    sky.setColorAt(0.0, QColor(250, 252, 255));
    sky.setColorAt(1.0, QColor(226, 236, 248));
    painter.fillRect(QRect(QPoint(0, 0), kBannerSize), sky);
    DrawStaff(painter, QRectF(8, 16, 150, 28), QColor(150, 175, 210));
    DrawBeamedNotes(painter, QPointF(22, 48), 20, kNoteGreen);
    painter.setPen(kInk);
    painter.setFont(TitleFont(26, true));
    painter.drawText(QRectF(78, 4, 238, 36), Qt::AlignLeft | Qt::AlignVCenter, kBannerTitle);
    painter.setPen(QColor(110, 130, 160));
    painter.setFont(TitleFont(12, false));
    painter.drawText(QRectF(80, 38, 236, 18), Qt::AlignLeft | Qt::AlignVCenter, kBannerSubtitle);
    return banner;
}

QString BannerWords()
{
    return kBannerTitle + u' ' + kBannerSubtitle;
}

QImage DrawDiscIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 48.0, size / 48.0);
    const QPointF centre(22, 22);
    // The focal point lies up and to the left of the centre, which puts the highlight there.
    QRadialGradient silver(centre, 21, QPointF(15, 13));
    silver.setColorAt(0.0, QColor(255, 255, 255));
    silver.setColorAt(0.45, QColor(205, 214, 228));
    silver.setColorAt(0.75, QColor(226, 210, 236));
    silver.setColorAt(1.0, QColor(150, 162, 182));
    painter.setPen(QPen(QColor(96, 106, 124), 1.2));
    painter.setBrush(silver);
    painter.drawEllipse(centre, 21, 21);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 14, 14);
    painter.setPen(QPen(QColor(120, 130, 148), 1.0));
    painter.setBrush(QColor(236, 240, 246));
    painter.drawEllipse(centre, 6.5, 6.5);
    // Clearing cuts the hole through to transparency instead of painting over it. The mode must go
    // back to SourceOver, or the notes would erase too.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawEllipse(centre, 2.6, 2.6);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The note stands in front of the disc's lower right, outlined so it reads at 16 pixels.
    DrawBeamedNotes(painter, QPointF(25.8, 43.2), 10.4, QColor(20, 90, 34));
    // Covers most of the darker, slightly larger copy beneath, which is shifted so that it shows
    // along the right and lower edges.
    DrawBeamedNotes(painter, QPointF(25, 42), 10, kNoteGreen);
    return icon;
}
