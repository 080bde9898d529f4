#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QPaintDevice;
class QPainter;
class TGraphicControl;

// A picture of what a window control shows under its topmost windowless control: its own
// background and every other child, without the frames drawn over everything. While only the top
// control moves or the frames change, a repaint copies what lies beneath from the picture and
// draws just the top control and the frames again, so a piece dragged over thousands of others
// costs by the area it changes, not by the pieces stacked there.
//
// The picture is filled in square cells as paints need them. A change under the top control
// clears the cells it touches; a new top control, a new size or colour of the window drops the
// whole picture. A repaint that nobody announced here (the window exposed, a change of its own
// look) is painted afresh and clears the cells beneath it, so only announced changes of the top
// control and the frames are ever painted from the picture.
class TUnderlay {
public:
    // Draws the window as it would be painted into an area, leaving the top control out.
    using Compose = std::function<void(QPainter& painter, const QRect& area)>;

    // The control the picture leaves out; another one drops the picture.
    void SetTop(const TGraphicControl* top);
    const TGraphicControl* Top() const { return top_; }

    // Forgets the picture; the next move of the top control starts a new one. The memory stays
    // for it while the window keeps its size: touching fresh pages costs more than the drawing.
    void Drop();
    // What lies under the top control changed in `area`.
    void Invalidate(const QRect& area);
    // The top control or a frame asks for a repaint of `area`, which changes nothing beneath. A
    // move of the top control or of a frame (`moving`) is what makes a picture worth keeping.
    void Request(const QRect& area, bool moving);

    // Takes a coming paint of `region` into account: true when it may be painted from the
    // picture, as every part of it was asked for by the top control or a frame since the last
    // paint and something has moved on top. A part nobody asked for clears the cells beneath it.
    bool TakesPaint(const QRegion& region);
    // Brings the cells under `region` up to date with `compose`, on a picture of the window's
    // size and resolution in the format of the surface painted on, then copies `region` onto
    // `painter`.
    void Paint(QPainter& painter, const QRegion& region, const QPaintDevice& window, QImage::Format format,
               const Compose& compose);

    // The memory the picture holds: one image of the window's size, once something moved on top.
    std::size_t Bytes() const { return static_cast<std::size_t>(image_.sizeInBytes()); }

private:
    static constexpr int CellSize = 32;
    QRect CellRange(const QRect& area) const; // in cells, clamped to the picture
    std::uint8_t& Cell(int x, int y) { return valid_[static_cast<std::size_t>(y) * cols_ + x]; }

    const TGraphicControl* top_ = nullptr;
    bool moving_ = false;
    QRegion requested_;
    QImage image_;
    int cols_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> valid_; // per cell: whether the picture holds it
};
