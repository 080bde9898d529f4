/*
 * Draws the saved-game icon in three layers, each painted over the one before: the paper sheet,
 * its folded corner, then the application icon. Measures are fractions of the requested size, so
 * one drawing scales to different icon sizes.
 */
#include "tools/icons/FileIcon.h"

#include "res/TitleArt.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

QImage SavedGameIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The sheet in a unit square: portrait, the top right corner folded over.
    const double s = size;
    const double left = 0.16 * s, right = 0.84 * s, top = 0.04 * s, bottom = 0.96 * s, fold = 0.22 * s;
    // One pixel wide up to size 32, then growing with the icon: 2 at 64, 8 at 256.
    const double line = std::max(1.0, s / 32);
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 70), line));
    p.setBrush(QColor(250, 250, 244));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    p.setBrush(QColor(210, 210, 200));
    p.drawPath(corner);

    // The game's own piece across the lower part of the sheet.
    const int piece = static_cast<int>(std::lround(s * 0.7));
    const QImage art = ApplicationIconImage(piece);
    // The two 0.04 shares cancel out, so the piece ends at the image's lower edge: at size 48 it
    // is 34 wide and sits at x 7, y 14.
    p.drawImage(QPointF((s - piece) / 2.0, bottom - piece + 0.04 * s), art);
    return image;
}
