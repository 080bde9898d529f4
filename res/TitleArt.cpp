#include "res/TitleArt.h"

#include "res/Palette.h"
#include "toolkit/Bitmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A jigsaw piece in a unit square: a tab out of the top and right edges, a socket in the left.
QPainterPath PieceOutline()
{
    constexpr double a = 0.18, b = 0.82; // the square core
    constexpr double neck = 0.07, knob = 0.11, reach = 0.16;
    QPainterPath path;
    path.moveTo(a, a);
    // top edge with a tab sticking up
    path.lineTo(0.5 - neck, a);
    path.cubicTo(0.5 - neck - 0.02, a - reach * 0.4, 0.5 - knob - 0.03, a - reach, 0.5, a - reach);
    path.cubicTo(0.5 + knob + 0.03, a - reach, 0.5 + neck + 0.02, a - reach * 0.4, 0.5 + neck, a);
    path.lineTo(b, a);
    // right edge with a tab sticking out
    path.lineTo(b, 0.5 - neck);
    path.cubicTo(b + reach * 0.4, 0.5 - neck - 0.02, b + reach, 0.5 - knob - 0.03, b + reach, 0.5);
    path.cubicTo(b + reach, 0.5 + knob + 0.03, b + reach * 0.4, 0.5 + neck + 0.02, b, 0.5 + neck);
    path.lineTo(b, b);
    // straight bottom edge
    path.lineTo(a, b);
    // left edge with a socket cut in
    path.lineTo(a, 0.5 + neck);
    path.cubicTo(a + reach * 0.4, 0.5 + neck + 0.02, a + reach, 0.5 + knob + 0.03, a + reach, 0.5);
    path.cubicTo(a + reach, 0.5 - knob - 0.03, a + reach * 0.4, 0.5 - neck - 0.02, a, 0.5 - neck);
    path.closeSubpath();
    return path;
}

} // namespace

QImage TitlePicture(qreal ratio)
{
    QImage image(DevicePixels(TitlePictureWidth, ratio), DevicePixels(TitlePictureHeight, ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(clTitle);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A thin rule either side of the word, as on a shop sign.
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(28);
    font.setBold(true);
    font.setItalic(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const QString word = QStringLiteral("Qarvelo");
    const QFontMetrics metrics(font);
    const int wordWidth = metrics.horizontalAdvance(word);
    const int left = (TitlePictureWidth - wordWidth) / 2;
    const int baseline = (TitlePictureHeight + metrics.ascent() - metrics.descent()) / 2;

    const int ruleY = TitlePictureHeight / 2;
    QLinearGradient fadeLeft(0, 0, left - 6, 0);
    fadeLeft.setColorAt(0, clTitle);
    fadeLeft.setColorAt(1, clHighlight.lighter(130));
    p.fillRect(QRectF(6, ruleY - 1, left - 14, 2), fadeLeft);
    QLinearGradient fadeRight(left + wordWidth + 6, 0, TitlePictureWidth - 6, 0);
    fadeRight.setColorAt(0, clHighlight.lighter(130));
    fadeRight.setColorAt(1, clTitle);
    p.fillRect(QRectF(left + wordWidth + 8, ruleY - 1, TitlePictureWidth - left - wordWidth - 14, 2), fadeRight);

    QPainterPath text;
    text.addText(left, baseline, font, word);
    p.setPen(Qt::NoPen);
    p.setBrush(clDeepTeal);
    p.drawPath(text.translated(2, 2));
    QLinearGradient gold(0, baseline - metrics.ascent(), 0, baseline);
    gold.setColorAt(0, clPaleYellow);
    gold.setColorAt(0.45, clYellow);
    gold.setColorAt(1, clAmber);
    p.setBrush(gold);
    p.setPen(QPen(clBronze, 0.8));
    p.drawPath(text);
    return image;
}

QImage ApplicationIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size, size);
    const QPainterPath piece = PieceOutline();
    QLinearGradient face(0, 0, 1, 1);
    face.setColorAt(0, clBrightTeal);
    face.setColorAt(1, clBar);
    p.setBrush(face);
    p.setPen(QPen(clYellow, 3.0 / 64 * (size >= 48 ? 1.0 : 1.4)));
    p.drawPath(piece);
    return image;
}

QIcon ApplicationIcon()
{
    QIcon icon;
    // The largest for a task bar on a screen of high density.
    for (int size : {128, 64, 32})
        icon.addPixmap(QPixmap::fromImage(ApplicationIconImage(size)));
    return icon;
}
