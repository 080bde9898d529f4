/*
 * Arranges the pieces lying in the box by the dominant colour of their picture cells.
 * SortBoxByColour takes a key for each such piece from DominantColour, sorts the keys so that
 * every band forms one run, and hands the run lengths to BandLayout. That returns one core
 * position per piece in the same order, and the pieces are then moved and restacked one by one.
 * DominantColour and BandLayout keep no state and depend on their arguments alone.
 */
#include "engine/ColourSort.h"

#include "engine/Piece.h"
#include "engine/PuzzleList.h"
#include "toolkit/UpdateHold.h"
#include "toolkit/WinControl.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <tuple>

namespace {

// Below this spread between the strongest and the weakest channel a pixel's hue means little: it
// counts as a grey (pale pinks and dark browns still have their hue).
constexpr int kGreyChroma = 32;
// Hues in quarter degrees; the red band is centred on 0, so hues are shifted by half a band.
constexpr int kHueSteps = 360 * 4;
constexpr int kBandSteps = kHueSteps / HueBands;

// Hue bands come first and greys after them, so one index serves the counts, the shade sums and
// the sort order.
constexpr int kBands = HueBands + GreyBands;

} // namespace

TColourKey DominantColour(const QImage& picture, const QRect& cell)
{
    // Cutting the cell to the picture keeps the pixel reads in range; a null picture leaves an
    // empty area and the loops do not run.
    const QRect area = cell & picture.rect();
    std::array<int, kBands> counts {};
    std::array<std::int64_t, kBands> shades {};
    const bool direct = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        || picture.format() == QImage::Format_ARGB32_Premultiplied;
    // The loop reads each pixel as a 32-bit QRgb, so other formats are converted first.
    const QImage image = direct || area.isEmpty() ? picture : picture.convertToFormat(QImage::Format_RGB32);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            const int high = std::max({r, g, b}), low = std::min({r, g, b});
            const int chroma = high - low;
            int band, shade;
            if (chroma < kGreyChroma) {
                // Brightness runs from 0 to 255, so the product below adds 0 to 3: a shade of 200
                // gives band 12 + 3 = 15.
                shade = (299 * r + 587 * g + 114 * b) / 1000;
                band = HueBands + shade * GreyBands / 256;
            } else {
                int hue;
                if (high == r)
                    hue = (g - b) * (kHueSteps / 6) / chroma;
                else if (high == g)
                    hue = kHueSteps / 3 + (b - r) * (kHueSteps / 6) / chroma;
                else
                    hue = 2 * kHueSteps / 3 + (r - g) * (kHueSteps / 6) / chroma;
                // Half a band is added so that red does not straddle 0, and a full turn so that a
                // negative hue stays positive under %. For r, g, b = 200, 50, 80 the hue is -48
                // and becomes 12: band 0, shade 12.
                hue = (hue + kBandSteps / 2 + kHueSteps) % kHueSteps;
                band = hue / kBandSteps;
                shade = hue % kBandSteps;
            }
            ++counts[static_cast<std::size_t>(band)];
            shades[static_cast<std::size_t>(band)] += shade;
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end());
    // No pixel was counted; returning here also avoids a division by zero below.
    if (*most == 0)
        return TColourKey {HueBands, 0};
    const auto band = static_cast<std::size_t>(most - counts.begin());
    return TColourKey {static_cast<int>(band), static_cast<int>(shades[band] / counts[band])};
}

std::vector<QPoint> BandLayout(const std::vector<int>& bandSizes, QSize area, int cell)
{
    int total = 0, largest = 0;
    for (int size : bandSizes) {
        total += std::max(0, size);
        largest = std::max(largest, size);
    }
    if (total == 0)
        return {};
    const int roomX = std::max(0, area.width() - cell), roomY = std::max(0, area.height() - cell);
    // Each band is rounded up to whole rows by itself: sizes 5 and 2 in 3 columns take 2 + 1 = 3
    // rows.
    const auto rowsFor = [&](int columns) {
        int rows = 0;
        for (int size : bandSizes)
            rows += (std::max(0, size) + columns - 1) / columns;
        return rows;
    };
    // One place alone has no neighbour to keep away from.
    const auto spacing = [](int room, int places) {
        return places > 1 ? static_cast<double>(room) / (places - 1) : std::numeric_limits<double>::infinity();
    };
    // Beyond the largest band more columns only bring the columns closer.
    int columns = 1;
    double best = -1;
    // Tries every column count; the strict comparison keeps the fewest columns on a tie. With
    // rooms of 400 by 200 and bands of 5 and 2, three columns give min(200, 100) = 100, and four
    // or five do no better.
    for (int c = 1; c <= largest; ++c) {
        const double s = std::min(spacing(roomX, c), spacing(roomY, rowsFor(c)));
        if (s > best) {
            best = s;
            columns = c;
        }
    }
    const int rows = rowsFor(columns);
    const auto at = [](int room, int places, int i) {
        // Multiplying before dividing puts the last place exactly at the end of the room, without
        // rounding errors adding up.
        return places > 1 ? static_cast<int>(static_cast<std::int64_t>(i) * room / (places - 1)) : room / 2;
    };
    std::vector<QPoint> places;
    places.reserve(static_cast<std::size_t>(total));
    int firstRow = 0;
    for (int size : bandSizes) {
        for (int k = 0; k < size; ++k)
            places.emplace_back(at(roomX, columns, k % columns), at(roomY, rows, firstRow + k / columns));
        firstRow += (std::max(0, size) + columns - 1) / columns;
    }
    return places;
}

void TPuzzleList::SortBoxByColour()
{
    if (!FBox)
        return;
    const int cs = CellSize();
    const int ps = PetalSize();
    // Without a picture every piece gets the same key, so the list's order alone decides the
    // layout.
    const QImage picture = FPicture ? FPicture->Image() : QImage();
    struct TItem {
        TColourKey Key;
        int Index;
    };
    std::vector<TItem> items;
    for (int i = 0; i < Count(); ++i) {
        const TPiece* piece = items_[static_cast<std::size_t>(i)];
        if (piece->Parent() == piece->FBox)
            items.push_back({DominantColour(picture, QRect(piece->FCol * cs, piece->FRow * cs, cs, cs)), i});
    }
    if (items.empty())
        return;
    // The list's order breaks ties, so that the same box always comes out the same.
    std::sort(items.begin(), items.end(), [](const TItem& a, const TItem& b) {
        return std::tie(a.Key, a.Index) < std::tie(b.Key, b.Index);
    });
    // Only bands that occur get an entry: bands 0, 0, 3 give sizes 2 and 1, so no empty rows are
    // laid out.
    std::vector<int> bandSizes;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k == 0 || items[k].Key.Band != items[k - 1].Key.Band)
            bandSizes.push_back(0);
        ++bandSizes.back();
    }
    const std::vector<QPoint> places = BandLayout(bandSizes, QSize(FBox->ClientWidth(), FBox->ClientHeight()), cs);
    TUpdateHold holdBox(FBox);
    for (std::size_t k = 0; k < items.size(); ++k) {
        TPiece* piece = items_[static_cast<std::size_t>(items[k].Index)];
        // Places are corners of cores, while a piece's bounds begin one petal further up and left.
        piece->MoveTo(places[k] - QPoint(ps, ps));
        // Stacked in the same order, whatever the order before.
        piece->BringToFront();
    }
}
