/*
 * Makes blank pictures and works on finished pixels: sampling, darkening, grain, blur and glow.
 * Vignette and Grain change an image in place through Transform, while Blur leaves its source
 * alone and returns a copy that ScreenBlend can lay over the original. Pixels are read and written
 * as raw 32-bit values, so images passed in must have such a format; Blur alone converts its
 * input.
 */
#include "tools/catalog/Raster.h"

#include "tools/catalog/Rng.h"

#include <cmath>
#include <vector>

QImage NewPicture()
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

Colour Sample(const QImage& image, double x, double y)
{
    const int w = image.width();
    const int h = image.height();
    // Pixel centres lie at half coordinates, so x = 10.5 reads column 10 without any mixing.
    x = std::clamp(x - 0.5, 0.0, w - 1.0);
    y = std::clamp(y - 0.5, 0.0, h - 1.0);
    // Stopping at w - 2 keeps x1 inside the image; at the right edge fx is then 1. A one-pixel
    // image uses index 0.
    const int x0 = std::min(static_cast<int>(x), w - 2 < 0 ? 0 : w - 2);
    const int y0 = std::min(static_cast<int>(y), h - 2 < 0 ? 0 : h - 2);
    const int x1 = std::min(x0 + 1, w - 1);
    const int y1 = std::min(y0 + 1, h - 1);
    const double fx = x - x0;
    const double fy = y - y0;
    auto px = [&](int px, int py) {
        return Colour::FromRgb(reinterpret_cast<const QRgb*>(image.constScanLine(py))[px]);
    };
    return Mix(Mix(px(x0, y0), px(x1, y0), fx), Mix(px(x0, y1), px(x1, y1), fx), fy);
}

void Vignette(QImage& image, double strength)
{
    const double cx = image.width() / 2.0;
    const double cy = image.height() / 2.0;
    Transform(image, [&](double x, double y, Colour c) {
        const double dx = (x - cx) / cx;
        const double dy = (y - cy) / cy;
        // d is 0.8 in the middle of each side and 1.6 in the corners, where the full strength
        // applies.
        const double d = dx * dx * 0.8 + dy * dy * 0.8;
        return c * static_cast<float>(1.0 - strength * SmoothStep(0.35, 1.6, d));
    });
}

void Grain(QImage& image, Rng& rng, double amount)
{
    Transform(image, [&](double, double, Colour c) {
        // One draw shifts all three channels, so the grain changes brightness and not hue; 0.05
        // gives at most 0.025 either way.
        const auto n = static_cast<float>((rng.Uniform() - 0.5) * amount);
        return c + Colour(n, n, n);
    });
}

namespace {

// One horizontal box pass of the given radius over 8-bit channels, written transposed so
// that calling it twice blurs both directions.
QImage BoxPassTransposed(const QImage& src, int radius)
{
    const int w = src.width();
    const int h = src.height();
    QImage dst(h, w, QImage::Format_RGB32);
    const int span = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        int r = 0, g = 0, b = 0;
        auto at = [&](int x) { return line[std::clamp(x, 0, w - 1)]; };
        for (int x = -radius; x <= radius; ++x) {
            r += qRed(at(x));
            g += qGreen(at(x));
            b += qBlue(at(x));
        }
        for (int x = 0; x < w; ++x) {
            reinterpret_cast<QRgb*>(dst.scanLine(x))[y] = qRgb(r / span, g / span, b / span);
            // The window slides by one pixel in and one out, so the cost does not grow with the
            // radius. Beyond the ends the edge pixel is repeated.
            const QRgb out = at(x - radius);
            const QRgb in = at(x + radius + 1);
            r += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out);
            b += qBlue(in) - qBlue(out);
        }
    }
    return dst;
}

} // namespace

QImage Blur(const QImage& image, int radius)
{
    QImage img = image.convertToFormat(QImage::Format_RGB32);
    // At least 1, so even a radius of 0 softens the picture.
    const int box = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass)
        img = BoxPassTransposed(BoxPassTransposed(img, box), box);
    return img;
}

// Rows and columns follow image, so glow must be at least as large.
void ScreenBlend(QImage& image, const QImage& glow, double strength)
{
    const auto k = static_cast<float>(strength);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* add = reinterpret_cast<const QRgb*>(glow.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Colour a = Colour::FromRgb(line[x]);
            const Colour b = Colour::FromRgb(add[x]) * k;
            // Two halves give 1 - 0.5 * 0.5 = 0.75: values from 0 to 1 brighten without passing 1.
            line[x] = Colour(1 - (1 - a.r) * (1 - b.r), 1 - (1 - a.g) * (1 - b.g), 1 - (1 - a.b) * (1 - b.b)).ToRgb();
        }
    }
}
