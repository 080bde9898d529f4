#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <compare>
#include <vector>

// Sorting the box by colour. Each piece belongs to the band of its cell's dominant colour: one of
// twelve hues (red, orange, yellow, ... rose, 30 degrees each) or, for greys and near-greys, one
// of four greys by brightness. The bands lie one under the other in that order, each starting a
// row of its own, and all rows are spread evenly over the box.

inline constexpr int HueBands = 12;
inline constexpr int GreyBands = 4;

// Where a piece goes: its band, then its place in the band (the mean hue or brightness of the
// pixels that made the band dominant), so that a band runs smoothly from one shade to the next.
struct TColourKey {
    int Band = HueBands; // 0 ... HueBands - 1 by hue from red on, then the greys from dark to light
    int Shade = 0;
    auto operator<=>(const TColourKey&) const = default;
};

// The band with the most pixels of `cell` in `picture` (ties to the first band), and the mean
// shade of those pixels. Pixels outside the picture do not count; none at all gives the darkest grey.
TColourKey DominantColour(const QImage& picture, const QRect& cell);

// The top-left corners of cores of side `cell` for bands of the given sizes, band after band and
// row by row within a band, every band starting a new row, in an area of `area`: every core
// inside it, and the columns and rows spread as far apart as the area allows (the number of
// columns is the one that makes the smaller of the two spacings largest).
std::vector<QPoint> BandLayout(const std::vector<int>& bandSizes, QSize area, int cell);
