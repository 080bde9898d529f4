/*
 * Reads both sizes from the shared Petals on every call, storing nothing here.
 */
#include "engine/PuzzleGrid.h"

#include "engine/Petals.h"
#include "toolkit/Errors.h"

int TPuzzleGrid::CellSize() const
{
    // Without shapes this throws before CreatePieces or LoadFromIni can divide by the result.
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
