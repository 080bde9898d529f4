/*
 * Keeps, for each square tile of an area, an unordered list of the controls that overlap it. Every
 * method turns pixels into tiles through TileRange, and tiles lie row by row in one vector, at y *
 * cols_ + x. Remove and Move find a control only through the bounds it was added with, so callers
 * pass the old bounds unchanged. Reset drops all entries, and the controls must be added again.
 */
#include "toolkit/ControlTiles.h"

#include <algorithm>

TControlTiles::TControlTiles()
    : tiles_(1)
{
}

void TControlTiles::Reset(QSize area)
{
    // Rounded up, so that a partly covered edge gets a tile: a width of 130 gives (130 + 63) / 64
    // = 3 columns. At least one tile remains even for an empty area, which keeps the clamps in
    // TileRange valid.
    cols_ = std::max(1, (area.width() + TileSize - 1) / TileSize);
    rows_ = std::max(1, (area.height() + TileSize - 1) / TileSize);
    tiles_.assign(static_cast<std::size_t>(cols_) * rows_, {});
}

QRect TControlTiles::TileRange(const QRect& r) const
{
    // Rounded down also for negative coordinates, then clamped: what lies beyond the area counts
    // for the tiles at its edge. An empty rectangle counts as the pixel at its corner.
    auto tile = [](int v) { return v >= 0 ? v / TileSize : -((-v + TileSize - 1) / TileSize); };
    // The last pixel inside, not the one after it: left 64 and width 64 end at 127, still tile 1.
    const int right = r.left() + std::max(1, r.width()) - 1;
    const int bottom = r.top() + std::max(1, r.height()) - 1;
    return QRect(QPoint(std::clamp(tile(r.left()), 0, cols_ - 1), std::clamp(tile(r.top()), 0, rows_ - 1)),
                 QPoint(std::clamp(tile(right), 0, cols_ - 1), std::clamp(tile(bottom), 0, rows_ - 1)));
}

void TControlTiles::Add(TGraphicControl* control, const QRect& bounds)
{
    const QRect range = TileRange(bounds);
    for (int y = range.top(); y <= range.bottom(); ++y)
        for (int x = range.left(); x <= range.right(); ++x)
            tiles_[static_cast<std::size_t>(y) * cols_ + x].push_back(control);
}

void TControlTiles::Remove(TGraphicControl* control, const QRect& bounds)
{
    const QRect range = TileRange(bounds);
    for (int y = range.top(); y <= range.bottom(); ++y)
        for (int x = range.left(); x <= range.right(); ++x) {
            // The order within a tile does not matter: the last one takes the place of the leaver.
            auto& tile = tiles_[static_cast<std::size_t>(y) * cols_ + x];
            const auto it = std::find(tile.begin(), tile.end(), control);
            if (it != tile.end()) {
                *it = tile.back();
                tile.pop_back();
            }
        }
}

void TControlTiles::Move(TGraphicControl* control, const QRect& from, const QRect& to)
{
    // The same tiles already list the control, so a small move costs no list changes.
    if (TileRange(from) == TileRange(to))
        return;
    Remove(control, from);
    Add(control, to);
}

void TControlTiles::Collect(const QRect& area, std::vector<TGraphicControl*>& found) const
{
    const QRect range = TileRange(area);
    for (int y = range.top(); y <= range.bottom(); ++y)
        for (int x = range.left(); x <= range.right(); ++x) {
            const auto& tile = tiles_[static_cast<std::size_t>(y) * cols_ + x];
            found.insert(found.end(), tile.begin(), tile.end());
        }
}

const std::vector<TGraphicControl*>& TControlTiles::At(QPoint p) const
{
    const QRect range = TileRange(QRect(p, QSize(1, 1)));
    return tiles_[static_cast<std::size_t>(range.top()) * cols_ + range.left()];
}
