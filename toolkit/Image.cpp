#include "toolkit/Image.h"

#include <QPainter>

TImage::TImage(QObject* owner)
    : TGraphicControl(owner)
{
}

void TImage::Paint(QPainter& canvas)
{
    if (picture_.Empty())
        return;
    const QImage image = picture_.Monochrome() ? picture_.ToImage() : picture_.Image();
    if (Stretch) {
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        canvas.drawImage(ClientRect(), image);
    } else if (Center) {
        canvas.drawImage(Width() / 2 - image.width() / 2, Height() / 2 - image.height() / 2, image);
    } else {
        canvas.drawImage(0, 0, image);
    }
}
