/*
 * Holds the petal shapes of one level and gives out ids for them. SetLevel turns each small mask
 * into four side bitmaps and their 32-bit masks, kept in two parallel lists that Shape and
 * ShapeMasks index alike. RandomPetal picks signed ids within the current set, and MeasureLevel
 * reads a level's sizes without touching that set.
 */
#include "engine/Petals.h"

#include "res/PetalMasks.h"
#include "toolkit/Errors.h"
#include "toolkit/Random.h"

const std::array<QString, 3> LevelResNames = {
    QStringLiteral("HIGH"),
    QStringLiteral("NORMAL"),
    QStringLiteral("LOW"),
};

TPetals* Petals = nullptr;

namespace {

// A monochrome bitmap's pixels as 32-bit masks, each byte widened with its sign (0xFF, white, to
// all bits set), followed by the same masks inverted.
std::vector<std::uint32_t> MasksOf(const TBitmap& side)
{
    const QImage& image = side.Image();
    const std::size_t n = static_cast<std::size_t>(side.Width()) * side.Height();
    std::vector<std::uint32_t> masks(2 * n);
    std::size_t i = 0;
    for (int y = 0; y < side.Height(); ++y) {
        const std::uint8_t* row = image.constScanLine(y);
        // The index runs on from row to row, so any padding at the end of a scan line is left out:
        // pixel (x, y) lands at y * width + x.
        for (int x = 0; x < side.Width(); ++x, ++i) {
            masks[i] = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(row[x])));
            masks[n + i] = ~masks[i];
        }
    }
    return masks;
}

} // namespace

TPetals::TPetals()
{
    // Must differ from the level asked for next, or SetLevel would return without loading
    // anything.
    FLevel = 0;
    SetLevel(lvLow);
}

void TPetals::SetLevel(std::uint8_t level)
{
    if (level == FLevel)
        return;
    // Checked before the event is raised, so a bad level leaves both the listeners and the held
    // shapes untouched.
    if (level >= LevelResNames.size())
        throw Exception(QStringLiteral("Недопустимый уровень сложности: %1").arg(level));
    if (FOnLevelChange)
        FOnLevelChange(this);
    FLevel = level;
    sides_.clear();
    sideMasks_.clear();
    // Masks are numbered from 1 without gaps; the first number not found ends the set.
    for (int k = 1;; ++k) {
        TBitmap mask;
        if (!FindPetalMask(LevelResNames[FLevel] + QString::number(k), mask))
            break;
        TBitmap working = TBitmap::Mono(mask.Width(), mask.Height());
        Draw(working, 0, 0, mask, SRCCOPY);
        // Sides come in the order top, right, bottom, left, with a quarter turn between them. A
        // mask of 10 by 4 gives a top side of 30 by 4 with the mask at x = 10, then a right side
        // of 4 by 30 with it at y = 10.
        for (int i = 1; i <= 4; ++i) {
            int w = working.Width();
            int h = working.Height();
            if (i % 2 == 1)
                w *= 3;
            else
                h *= 3;
            TBitmap side = TBitmap::Mono(w, h, true);
            Draw(side, w / 2 - working.Width() / 2, h / 2 - working.Height() / 2, working, SRCCOPY);
            sides_.push_back(std::move(side));
            sideMasks_.push_back(MasksOf(sides_.back()));
            if (i != 4)
                RotateBitmap(working, 1);
        }
    }
}

const TBitmap* TPetals::Shape(int id, int side) const
{
    if (id == 0)
        return nullptr;
    // The sign of the id plays no part here: id -2 with side 1 gives 4 * 1 + 1 = 5. The side needs
    // its own check, since side 4 of shape 1 would otherwise pass as the top of shape 2.
    const long index = 4L * (std::labs(static_cast<long>(id)) - 1) + side;
    if (side < 0 || side > 3 || index >= static_cast<long>(sides_.size()))
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return &sides_[static_cast<std::size_t>(index)];
}

const std::uint32_t* TPetals::ShapeMasks(int id, int side, bool inverted) const
{
    const TBitmap* shape = Shape(id, side);
    if (!shape)
        return nullptr;
    // The bitmap's position in its list is also that of its masks, so both lists must be filled
    // together. The pointers given out last only until another level is set.
    const std::vector<std::uint32_t>& masks = sideMasks_[static_cast<std::size_t>(shape - sides_.data())];
    return masks.data() + (inverted ? masks.size() / 2 : 0);
}

int TPetals::RandomPetal() const
{
    // A selection outside the current set, such as 0, means a random shape.
    const int magnitude = (FSelected >= 1 && FSelected <= ShapeCount()) ? FSelected : Random(ShapeCount()) + 1;
    return Random(2) == 0 ? -magnitude : magnitude;
}

TLevelMeasures MeasureLevel(int level)
{
    TLevelMeasures measures;
    TBitmap mask;
    if (level < 0 || level >= static_cast<int>(LevelResNames.size())
        || !FindPetalMask(LevelResNames[static_cast<std::size_t>(level)] + QStringLiteral("1"), mask))
        throw Exception(QStringLiteral("List index out of bounds (0)"));
    // As SetLevel turns a mask into its sides: a top side is three masks wide and one deep.
    measures.CellSize = 3 * mask.Width();
    measures.PetalSize = mask.Height();
    // This search overwrites the mask, so the sizes have to be taken from the first one
    // beforehand.
    for (int k = 1; FindPetalMask(LevelResNames[static_cast<std::size_t>(level)] + QString::number(k), mask); ++k)
        measures.ShapeCount = k;
    return measures;
}
