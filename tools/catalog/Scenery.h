#pragma once

// Building blocks of outdoor scenes: sky, ridges, trees, water, mist, meadows and a terrain
// seen in perspective. Each painter draws over what is already in the picture.

#include "tools/catalog/Colour.h"
#include "tools/catalog/Raster.h"

#include <QImage>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct Sky {
    Gradient gradient;  // from the top of the picture down to `horizon`
    double horizon = PictureHeight * 0.6;
    QPointF sun { PictureWidth * 0.7, PictureHeight * 0.3 };
    double sunRadius = 0; // 0: no disc
    Colour sunColour = Colour::Hex(0xFFF4D0);
    bool moon = false;
    Colour glow = Colour::Hex(0xFFD090);
    double glowStrength = 0.6;
    double glowSize = 160;
    double clouds = 0; // coverage 0 .. 1
    double cloudScale = 180;
    double stretch = 2.5; // clouds are wider than tall
    Colour cloudLight = Colour::Hex(0xFFFFFF);
    Colour cloudShade = Colour::Hex(0x9AA6B8);
    double stars = 0;
};

// Gradient, glow, clouds lit from the sun's side, stars, and the sun or moon disc.
void PaintSky(QImage& image, const Sky& sky, std::uint64_t seed);

struct Ridge {
    double base = PictureHeight * 0.5; // mean height of the ridge line
    double amplitude = 60;
    double scale = 250;    // width of the main features
    int octaves = 6;
    bool ridged = false;   // sharp mountain crests instead of rolling hills
    Colour top, bottom;    // at the ridge line and `depth` pixels below
    double depth = 150;
    double texture = 0.08; // strength of the surface noise
    double relief = 0;     // light from the left on a rocky surface
    double snow = -1;      // ridge heights above this line (y) get snow
    Colour haze = Colour::Hex(0xFFFFFF);
    double hazeAmount = 0; // at the ridge line, less further down
};

// The ridge's outline: one height (row) per column.
std::vector<double> RidgeLine(const Ridge& r, std::uint64_t seed);
// Fills everything below the outline.
void PaintRidge(QImage& image, const Ridge& r, const std::vector<double>& line, std::uint64_t seed);
// The outline's row at column x (clamped to the picture).
double LineAt(const std::vector<double>& line, double x);

// Conifers standing on a line; a snow colour with a negative red leaves them bare; with
// `shadows`, each casts a long blue shadow to the right, as on snow under a low sun.
void PaintPines(QImage& image, const std::vector<double>& line, double spacing, double minHeight, double maxHeight,
                Colour colour, std::uint64_t seed, Colour snow = Colour(-1, -1, -1), bool shadows = false);
// Broad-leaved trees standing on a line, each crown in one of `crowns`.
void PaintRoundTrees(QImage& image, const std::vector<double>& line, double spacing, double minSize, double maxSize,
                     const std::vector<Colour>& crowns, std::uint64_t seed, double lean = 0);

struct Water {
    double level = PictureHeight * 0.62;
    Colour tint = Colour::Hex(0x204060);
    double tintAmount = 0.35;
    double ripple = 3;        // horizontal wobble in pixels near the viewer
    double glitter = 0;       // sparkles on the sun's path
    double glitterX = PictureWidth / 2.0;
    Colour glitterColour = Colour::Hex(0xFFF0C0);
};

// Mirrors everything above the water level into the water below it, with ripples.
void PaintWater(QImage& image, const Water& w, std::uint64_t seed);
// A band of mist around row `centre`.
void PaintMist(QImage& image, double centre, double thickness, Colour colour, double strength, std::uint64_t seed);
// Small blossoms from row `from` down, denser and bigger towards the viewer.
void PaintBlossoms(QImage& image, double from, int count, const std::vector<Colour>& colours, std::uint64_t seed);
// Grass blades from row `from` down.
void PaintGrass(QImage& image, double from, int count, Colour base, std::uint64_t seed);

// A height field seen in perspective, drawn column by column from near to far (each column
// only paints above what is already there); the light falls on the surface normals.
struct Terrain {
    double cameraHeight = 3;
    double horizon = 200; // screen row of the horizon
    double focal = 520;   // pixels per unit at distance 1
    double near = 1.5, far = 600;
    double step = 0.009; // relative to the distance
    Colour haze;
    double hazeDistance = 200;
};

template <class HeightFn, class ColourFn>
void PaintTerrain(QImage& image, const Terrain& t, HeightFn height, ColourFn colour)
{
    for (int sx = 0; sx < PictureWidth; ++sx) {
        const double dx = (sx + 0.5 - PictureWidth / 2.0) / t.focal;
        double bottom = PictureHeight; // everything from here down is painted
        Colour last;
        for (double z = t.near; z < t.far; z += 0.01 + z * t.step) {
            const double wx = dx * z;
            const double h = height(wx, z);
            const double sy = t.horizon - (h - t.cameraHeight) / z * t.focal;
            if (sy >= bottom)
                continue;
            const double e = 0.02 + z * 0.002;
            const double gx = (height(wx + e, z) - height(wx - e, z)) / (2 * e);
            const double gz = (height(wx, z + e) - height(wx, z - e)) / (2 * e);
            Colour c = colour(wx, z, h, gx, gz);
            c = Mix(c, t.haze, 1 - std::exp(-z / t.hazeDistance));
            const int from = std::max(0, static_cast<int>(std::ceil(sy)));
            const int to = std::min(PictureHeight, static_cast<int>(std::ceil(bottom)));
            // A steep face spans many rows between two steps: blend from the nearer step's
            // colour at its foot to this step's at its top.
            const bool blend = bottom < PictureHeight && to - from > 1;
            for (int y = from; y < to; ++y) {
                const Colour shade = blend ? Mix(c, last, (y + 0.5 - sy) / (bottom - sy)) : c;
                reinterpret_cast<QRgb*>(image.scanLine(y))[sx] = shade.ToRgb();
            }
            bottom = sy;
            last = c;
        }
        // The silhouette pixel against the sky is only partly covered.
        const int edge = static_cast<int>(std::floor(bottom));
        if (edge >= 0 && edge < PictureHeight && bottom < PictureHeight) {
            auto* px = reinterpret_cast<QRgb*>(image.scanLine(edge)) + sx;
            *px = Mix(Colour::FromRgb(*px), last, edge + 1 - bottom).ToRgb();
        }
    }
}
