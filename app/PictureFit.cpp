#include "app/PictureFit.h"

#include "toolkit/Bitmap.h"

#include <algorithm>
#include <cstdint>

namespace {

// The bevel of the board and the frame round the grid, on each side.
constexpr int kBoardMargin = 2;

int CeilToCells(std::int64_t size, int cell)
{
    return static_cast<int>((size + cell - 1) / cell * cell);
}

} // namespace

QSize BoardRoom(QSize board)
{
    return QSize(std::max(0, board.width() - 2 * kBoardMargin), std::max(0, board.height() - 2 * kBoardMargin));
}

QSize DeviceSize(QSize logical, qreal deviceScale)
{
    return QSize(DevicePixels(logical.width(), deviceScale), DevicePixels(logical.height(), deviceScale));
}

TPictureFit FitPicture(QSize picture, int cell, QSize room, qreal deviceScale)
{
    const std::int64_t w = std::max(1, picture.width());
    const std::int64_t h = std::max(1, picture.height());
    const std::int64_t roomW = std::int64_t(std::max(1, room.width() / cell)) * cell;
    const std::int64_t roomH = std::int64_t(std::max(1, room.height() / cell)) * cell;
    const QSize fitted(CeilToCells(w, cell), CeilToCells(h, cell));
    if (fitted.width() <= roomW && fitted.height() <= roomH)
        return TPictureFit {fitted, false, DeviceSize(fitted, deviceScale)};
    // The largest factor is roomW / w or roomH / h, whichever is smaller; the other side is
    // rounded to whole pixels, which never takes it past its room.
    std::int64_t scaledW = roomW;
    std::int64_t scaledH = roomH;
    if (roomW * h <= roomH * w)
        scaledH = std::max<std::int64_t>(1, (2 * h * roomW + w) / (2 * w));
    else
        scaledW = std::max<std::int64_t>(1, (2 * w * roomH + h) / (2 * h));
    const QSize scaled(CeilToCells(scaledW, cell), CeilToCells(scaledH, cell));
    return TPictureFit {scaled, true, DeviceSize(scaled, deviceScale)};
}
