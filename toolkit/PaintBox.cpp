/*
 * Leaves the drawing to OnPaint; without a handler nothing is drawn.
 */
#include "toolkit/PaintBox.h"

#include <QPainter>

TPaintBox::TPaintBox(QObject* owner)
    : TGraphicControl(owner)
{
}

void TPaintBox::Paint(QPainter& canvas)
{
    if (OnPaint)
        OnPaint(this, canvas);
}
