#include "engine/PuzzleGrid.h"

#include "engine/Petals.h"
#include "toolkit/Errors.h"

int TPuzzleGrid::CellSize() const
{
    if (Petals->ShapeCount() == 0)
        throw Exception(QStringLiteral("List index out of bounds (0)"));
    return Petals->CellSize();
}

int TPuzzleGrid::PetalSize() const
{
    if (Petals->ShapeCount() == 0)
        throw Exception(QStringLiteral("List index out of bounds (0)"));
    return Petals->PetalSize();
}

QImage TPuzzleGrid::TakeSpareImage()
{
    if (spareImages_.empty())
        return {};
    QImage image = std::move(spareImages_.back());
    spareImages_.pop_back();
    return image;
}

void TPuzzleGrid::TrimSpareImages(std::size_t count, QSize size)
{
    if (!spareImages_.empty() && spareImages_.back().size() != size)
        spareImages_.clear();
    if (spareImages_.size() > count)
        spareImages_.resize(count);
}
