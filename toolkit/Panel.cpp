/*
 * Draws a panel as nested frames, each shrinking one rectangle that the next starts from, and
 * reports the area left inside them. Setters that affect the frame widths realign as well as
 * repaint; caption and font colour only repaint.
 */
#include "toolkit/Panel.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent)
    : TWinControl(parent)
{
}

void TPanel::SetBevelOuter(TPanelBevel bevel)
{
    bevelOuter_ = bevel;
    Realign();
    update();
}

void TPanel::SetBevelInner(TPanelBevel bevel)
{
    bevelInner_ = bevel;
    Realign();
    update();
}

void TPanel::SetBevelWidth(int width)
{
    bevelWidth_ = width;
    Realign();
    update();
}

void TPanel::SetBorderWidth(int width)
{
    borderWidth_ = width;
    Realign();
    update();
}

void TPanel::SetSingleBorder(bool on)
{
    singleBorder_ = on;
    Realign();
    update();
}

void TPanel::SetCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TPanel::SetFontColor(const QColor& colour)
{
    fontColor_ = colour;
    update();
}

QRect TPanel::AdjustClientRect() const
{
    // The sum has to match the frames PaintWindow draws: a single border, a border width of 3 and
    // one bevel of width 2 give 1 + 3 + 2 = 6 pixels a side.
    int inset = borderWidth_ + (singleBorder_ ? 1 : 0);
    if (bevelOuter_ != TPanelBevel::bvNone)
        inset += bevelWidth_;
    if (bevelInner_ != TPanelBevel::bvNone)
        inset += bevelWidth_;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void Frame3D(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width)
{
    // Stops early when the rectangle is used up: a 5 x 5 one takes at most three frames.
    for (; width > 0 && rect.width() > 0 && rect.height() > 0; --width) {
        const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
        // The light strips stop one pixel short, so the top-right and bottom-left corners take the
        // bottomRight colour.
        painter.fillRect(QRect(l, t, 1, rect.height() - 1), topLeft);
        painter.fillRect(QRect(l, t, rect.width() - 1, 1), topLeft);
        painter.fillRect(QRect(r, t, 1, rect.height()), bottomRight);
        painter.fillRect(QRect(l, b, rect.width(), 1), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

void TPanel::PaintWindow(QPainter& painter)
{
    QRect r = rect();
    if (singleBorder_)
        Frame3D(painter, r, clBlack, clBlack, 1);
    auto bevel = [&](TPanelBevel kind) {
        if (kind == TPanelBevel::bvRaised)
            Frame3D(painter, r, HighlightColor(), ShadowColor(), bevelWidth_);
        else if (kind == TPanelBevel::bvLowered)
            Frame3D(painter, r, ShadowColor(), HighlightColor(), bevelWidth_);
    };
    bevel(bevelOuter_);
    // The same colour twice makes a flat band and moves r inward for the inner bevel.
    Frame3D(painter, r, Color(), Color(), borderWidth_);
    bevel(bevelInner_);
    painter.fillRect(r, Color());
    if (!caption_.isEmpty()) {
        painter.setFont(font());
        painter.setPen(fontColor_);
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
}
