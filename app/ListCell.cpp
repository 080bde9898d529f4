/*
 * Paints a list cell's background and frame; the caller then draws the content over them in the
 * returned colour.
 */
#include "app/ListCell.h"

#include "res/Palette.h"

#include <QPainter>

QColor PaintListCell(QPainter& canvas, const QRect& rect, bool highlighted, const QColor& plain,
                     const QColor& plainInk)
{
    canvas.fillRect(rect, highlighted ? clHighlight : plain);
    if (!highlighted)
        return plainInk;
    // QRect's right() is left() + width() - 1, so the strips stay inside the cell: left 10 and
    // width 50 put the right one at 59.
    canvas.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), clAqua);
    canvas.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), clAqua);
    canvas.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), clAqua);
    canvas.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), clAqua);
    return clWhite;
}
