/*
 * Draws one line of text, over a filled background unless Transparent is set. SetCaption asks for
 * a repaint itself; assigning a public field such as FontColor does not.
 */
#include "toolkit/Label.h"

#include "toolkit/WinControl.h"

#include <QPainter>

TLabel::TLabel(QObject* owner)
    : TGraphicControl(owner)
{
}

void TLabel::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    Invalidate();
}

void TLabel::Paint(QPainter& canvas)
{
    if (!Transparent)
        canvas.fillRect(ClientRect(), Color.isValid() || !Parent() ? Color : Parent()->Color());
    canvas.setFont(Font);
    canvas.setPen(FontColor);
    canvas.drawText(ClientRect(), static_cast<int>(Alignment) | Qt::TextSingleLine, caption_);
}
