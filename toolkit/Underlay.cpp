#include "toolkit/Underlay.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Beyond this many rectangles the announced area is forgotten: the paints it would have explained
// are then painted afresh, which is always right, only slower.
constexpr int MaxRequestedRects = 256;

} // namespace

void TUnderlay::SetTop(const TGraphicControl* top)
{
    if (top == top_)
        return;
    Drop();
    top_ = top;
}

void TUnderlay::Drop()
{
    std::fill(valid_.begin(), valid_.end(), std::uint8_t {0});
    moving_ = false;
}

QRect TUnderlay::CellRange(const QRect& area) const
{
    const QRect r = area.intersected(image_.rect());
    if (r.isEmpty())
        return {};
    return QRect(QPoint(r.left() / CellSize, r.top() / CellSize), QPoint(r.right() / CellSize, r.bottom() / CellSize));
}

void TUnderlay::Invalidate(const QRect& area)
{
    if (image_.isNull())
        return;
    const QRect range = CellRange(area);
    for (int y = range.top(); y <= range.bottom(); ++y)
        std::fill_n(&Cell(range.left(), y), range.width(), std::uint8_t {0});
}

void TUnderlay::Request(const QRect& area, bool moving)
{
    requested_ += area;
    if (requested_.rectCount() > MaxRequestedRects)
        requested_ = QRegion();
    moving_ = moving_ || moving;
}

bool TUnderlay::TakesPaint(const QRegion& region)
{
    const QRegion unexplained = region.subtracted(requested_);
    requested_ -= region;
    if (unexplained.isEmpty())
        return moving_;
    // Something not announced here changed what the window shows there, maybe beneath the top.
    if (!image_.isNull() && unexplained.contains(image_.rect()))
        Drop();
    else
        for (const QRect& r : unexplained)
            Invalidate(r);
    return false;
}

void TUnderlay::Paint(QPainter& painter, const QRegion& region, const QPaintDevice& window, QImage::Format format,
                      const Compose& compose)
{
    const int dpmX = qRound(window.logicalDpiX() / 0.0254);
    const int dpmY = qRound(window.logicalDpiY() / 0.0254);
    if (image_.size() != QSize(window.width(), window.height()) || image_.format() != format
        || image_.dotsPerMeterX() != dpmX || image_.dotsPerMeterY() != dpmY) {
        // Text in a point size comes out the same only on a surface of the same resolution.
        image_ = QImage(window.width(), window.height(), format);
        image_.setDotsPerMeterX(dpmX);
        image_.setDotsPerMeterY(dpmY);
        cols_ = (image_.width() + CellSize - 1) / CellSize;
        rows_ = (image_.height() + CellSize - 1) / CellSize;
        valid_.assign(static_cast<std::size_t>(cols_) * rows_, 0);
    }

    // The missing cells as rectangles: runs along each row of cells, a run joined with the one
    // above it when they span the same columns.
    std::vector<QRect> missing;
    for (const QRect& r : region) {
        const QRect range = CellRange(r);
        const auto first = static_cast<std::ptrdiff_t>(missing.size());
        for (int y = range.top(); y <= range.bottom(); ++y) {
            for (int x = range.left(); x <= range.right(); ++x) {
                if (Cell(x, y))
                    continue;
                const int from = x;
                while (x <= range.right() && !Cell(x, y))
                    Cell(x++, y) = 1;
                const QRect run(from * CellSize, y * CellSize, (x - from) * CellSize, CellSize);
                const auto above = std::find_if(missing.begin() + first, missing.end(), [&](const QRect& m) {
                    return m.left() == run.left() && m.right() == run.right() && m.bottom() + 1 == run.top();
                });
                if (above != missing.end())
                    above->setBottom(run.bottom());
                else
                    missing.push_back(run);
            }
        }
    }
    if (!missing.empty()) {
        QPainter canvas(&image_);
        for (const QRect& m : missing)
            compose(canvas, m.intersected(image_.rect()));
    }

    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region)
        painter.drawImage(r.topLeft(), image_, r);
    painter.restore();
}
