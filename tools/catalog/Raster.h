#pragma once

#include "tools/catalog/Colour.h"

#include <QImage>

class Rng;

// Full pictures are a whole number of cells at every level (30, 45 and 60 px) and fit the
// board on a 1024 x 768 screen; previews are stretched by the game to 126 x 90 thumbnails.
inline constexpr int PictureWidth = 720;
inline constexpr int PictureHeight = 540;
inline constexpr int PreviewWidth = 168;
inline constexpr int PreviewHeight = 120;

// A blank full-size picture (RGB32, black).
QImage NewPicture();

// Sets every pixel to f(x, y), x and y at the pixel centre.
template <class F>
void Shade(QImage& image, F&& f)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = f(x + 0.5, y + 0.5).ToRgb();
    }
}

// Replaces every pixel with f(x, y, colour).
template <class F>
void Transform(QImage& image, F&& f)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = f(x + 0.5, y + 0.5, Colour::FromRgb(line[x])).ToRgb();
    }
}

// Bilinear sample at a real position, clamped at the edges.
Colour Sample(const QImage& image, double x, double y);

// Darkens the corners; strength 0 .. 1.
void Vignette(QImage& image, double strength);
// Adds a faint, fixed film grain so no area is perfectly flat.
void Grain(QImage& image, Rng& rng, double amount);
// A blurred copy (three box passes, close to a Gaussian of the given radius).
QImage Blur(const QImage& image, int radius);
// Adds `glow` (e.g. a blurred copy) to the image with the given strength (screen blend).
void ScreenBlend(QImage& image, const QImage& glow, double strength);
