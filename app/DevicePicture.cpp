/*
 * Paints the loaded picture at the fit's device size on a black ground, which shows through where
 * the picture is transparent.
 */
#include "app/DevicePicture.h"

#include "toolkit/Colours.h"

#include <QPainter>

QImage DevicePicture(const QImage& loaded, const TPictureFit& fit, qreal ratio)
{
    if (ratio == 1 || loaded.isNull() || fit.Device.isEmpty())
        return QImage();
    QImage device(fit.Device, QImage::Format_RGB32);
    if (device.isNull())
        throw std::bad_alloc();
    device.fill(clBlack);
    {
        QPainter painter(&device);
        const QRect all(QPoint(0, 0), fit.Device);
        if (fit.Scaled) {
            painter.drawImage(all, loaded.scaled(fit.Device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(all, loaded);
        }
    }
    // Set after painting: with a ratio of 2 already on the image, QPainter would draw everything
    // twice as large.
    device.setDevicePixelRatio(ratio);
    return device;
}
