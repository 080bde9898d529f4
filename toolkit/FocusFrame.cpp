/*
 * Walks the rectangle's edge once clockwise, collects every other pixel and inverts them in one
 * call.
 */
#include "toolkit/FocusFrame.h"

#include "toolkit/Colours.h"

#include <QPainter>
#include <QPolygon>

void DrawDottedFocusFrame(QPainter& painter, const QRect& r)
{
    if (r.width() < 1 || r.height() < 1)
        return;
    QPolygon dots;
    bool on = true;
    auto step = [&](int x, int y) {
        if (on)
            dots << QPoint(x, y);
        on = !on;
    };
    // Each side leaves its last corner to the next side, so the alternation runs on unbroken: a 3
    // by 3 rectangle takes 8 steps and gives 4 dots.
    for (int x = r.left(); x < r.right(); ++x)
        step(x, r.top());
    for (int y = r.top(); y < r.bottom(); ++y)
        step(r.right(), y);
    for (int x = r.right(); x > r.left(); --x)
        step(x, r.bottom());
    for (int y = r.bottom(); y > r.top(); --y)
        step(r.left(), y);
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(clWhite, 0));
    painter.drawPoints(dots);
    painter.restore();
}
