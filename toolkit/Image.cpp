/*
 * Draws the picture's device copy when there is one and its ordinary image otherwise, with Stretch
 * taking precedence over Center in both.
 */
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
    if (const QImage& device = picture_.Device(); !device.isNull()) {
        // The sharper copy over the picture's own logical rectangle.
        const QSize size(picture_.Width(), picture_.Height());
        if (Stretch) {
            canvas.setRenderHint(QPainter::SmoothPixmapTransform);
            canvas.drawImage(ClientRect(), device);
        } else {
            // A picture larger than the control gets a negative start and loses both sides alike:
            // 140 wide in 100 starts at 50 - 70 = -20.
            const QPoint at = Center ? QPoint(Width() / 2 - size.width() / 2, Height() / 2 - size.height() / 2) : QPoint();
            // The target has the logical size, so a denser copy does not come out larger.
            canvas.drawImage(QRect(at, size), device);
        }
        return;
    }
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
