#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class TGraphicControl;

// The windowless children of a window control by place: its area cut into square tiles, each
// listing the children that overlap it, so that painting an area or finding the control under a
// point looks only at the children near it, however many the window holds. Children beyond the
// area count for the tiles at its edge.
class TControlTiles {
public:
    TControlTiles();
    // Lays empty tiles out afresh over an area of the given size.
    void Reset(QSize area);
    void Add(TGraphicControl* control, const QRect& bounds);
    void Remove(TGraphicControl* control, const QRect& bounds);
    void Move(TGraphicControl* control, const QRect& from, const QRect& to);
    // Appends the controls on the tiles that `area` touches; a control may come more than once.
    void Collect(const QRect& area, std::vector<TGraphicControl*>& found) const;
    // The controls on the tile under a point.
    const std::vector<TGraphicControl*>& At(QPoint p) const;

private:
    static constexpr int TileSize = 64;
    QRect TileRange(const QRect& r) const; // in tiles, clamped to the grid
    int cols_ = 1;
    int rows_ = 1;
    std::vector<std::vector<TGraphicControl*>> tiles_;
};
