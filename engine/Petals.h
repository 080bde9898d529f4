#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/Events.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The levels of difficulty, as SetLevel takes them, the level buttons carry them in their Tag
// and saved games hold them.
enum TLevel : std::uint8_t { lvHigh = 0, lvNormal = 1, lvLow = 2 };

// Resource-name prefixes of the petal masks, indexed by level (0 HIGH, 1 NORMAL, 2 LOW).
extern const std::array<QString, 3> LevelResNames;

// The petal shapes of the current level: for every shape four monochrome side bitmaps, one per
// side of a piece (0 top, 1 right, 2 bottom, 3 left), made from one small mask. The whole geometry
// of a puzzle is measured by this set.
class TPetals : public TObject {
public:
    TPetals();

    // Makes the set hold the shapes of a level (0..2). The same level changes nothing; another
    // one first raises FOnLevelChange, while the old shapes are still held.
    void SetLevel(std::uint8_t level);

    int ShapeCount() const { return static_cast<int>(sides_.size() / 4); }
    // The sizes of a cell and of a petal at this level: the length and the depth of a side bitmap
    // (0 without shapes). Read straight from the first one, as every piece asks for them again
    // and again.
    int CellSize() const { return sides_.empty() ? 0 : sides_.front().Width(); }
    int PetalSize() const { return sides_.empty() ? 0 : sides_.front().Height(); }
    // The side bitmap of shape |id| for a side; nullptr for id 0 (a straight edge).
    const TBitmap* Shape(int id, int side) const;
    // The same side bitmap as a piece's outline takes it: one 32-bit mask per pixel, rows of the
    // bitmap's width, no bits set where it is black and all set where it is white (or the other
    // way round, `inverted`). Made once with the shapes, so that no piece widens the bytes again.
    // nullptr for id 0; fails as Shape does.
    const std::uint32_t* ShapeMasks(int id, int side, bool inverted) const;
    // A signed petal id for one edge, never 0: the selected shape or a random one, random sign.
    int RandomPetal() const;

    std::uint8_t FLevel = 0;
    int FSelected = 0;
    // Raised before another level's shapes replace the current ones. The puzzle list listens
    // (wired by PieceUnitStartup) and empties itself, as pieces carry the sizes and ids of the
    // old set.
    TNotifyEvent FOnLevelChange;

private:
    std::vector<TBitmap> sides_;
    // Per side bitmap, in the same order: its masks, then the inverted masks.
    std::vector<std::vector<std::uint32_t>> sideMasks_;
};

extern TPetals* Petals;

// What a level's set holds, read off its masks without making the set: a saved game is checked
// against its own level before the current game gives way to it.
struct TLevelMeasures {
    int CellSize = 0;
    int PetalSize = 0;
    int ShapeCount = 0;
};
// Throws Exception for a level outside 0..2 or one without shapes.
TLevelMeasures MeasureLevel(int level);
