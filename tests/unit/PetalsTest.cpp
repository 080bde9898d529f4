/*
 * Checks the petal masks, the side strips built from them, and the choice of random petals. The
 * masks are first compared with a table of row counts, and then serve as the reference for the
 * strips at every level and side. Most tests work on the global Petals object, whose SetLevel also
 * changes the sizes reported by PuzzleList, so the fixture puts level and selection back after
 * each of its tests.
 */
#include "engine/Petals.h"
#include "engine/PuzzleList.h"
#include "res/PetalMasks.h"
#include "toolkit/Errors.h"
#include "toolkit/Random.h"
#include "unit/MaskPixels.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Black pixels per row of every mask, top row first: an encoding of the pixel tables that is
// independent of how the masks are stored.
struct MaskCase {
    const char* name;
    // The number of entries is also the expected width and height of the mask, since masks are
    // square.
    std::vector<int> rowCounts;
};
// Five shapes at each of three sizes: 10, 15 and 20 pixels a side. A changed mask needs its row
// here changed as well.
const MaskCase kMasks[] = {
    {"HIGH1", {0, 4, 6, 8, 8, 8, 6, 4, 6, 8}},
    {"HIGH2", {0, 0, 0, 0, 4, 6, 6, 8, 8, 10}},
    {"HIGH3", {0, 2, 6, 10, 10, 8, 8, 6, 6, 4}},
    {"HIGH4", {0, 2, 4, 8, 10, 10, 6, 4, 6, 8}},
    {"HIGH5", {0, 0, 0, 0, 0, 2, 4, 6, 8, 10}},
    {"NORMAL1", {0, 5, 7, 9, 11, 11, 11, 11, 9, 7, 5, 5, 7, 11, 15}},
    {"NORMAL2", {0, 0, 0, 0, 0, 0, 3, 5, 7, 7, 9, 9, 11, 13, 15}},
    {"NORMAL3", {0, 1, 3, 7, 11, 15, 15, 13, 13, 11, 11, 9, 9, 7, 7}},
    {"NORMAL4", {0, 0, 0, 3, 5, 5, 11, 13, 15, 15, 9, 5, 5, 7, 11}},
    {"NORMAL5", {0, 0, 0, 0, 0, 0, 0, 1, 3, 5, 7, 9, 11, 13, 15}},
    {"LOW1", {0, 6, 8, 10, 12, 14, 14, 14, 14, 14, 14, 12, 10, 8, 6, 6, 6, 8, 12, 16}},
    {"LOW2", {0, 0, 0, 0, 0, 0, 0, 0, 4, 6, 8, 10, 10, 12, 12, 14, 14, 16, 18, 20}},
    {"LOW3", {0, 0, 2, 6, 8, 12, 14, 18, 20, 20, 18, 18, 16, 16, 14, 14, 12, 12, 10, 10}},
    {"LOW4", {0, 0, 0, 0, 4, 6, 6, 8, 14, 18, 20, 20, 20, 14, 10, 6, 6, 8, 12, 18}},
    {"LOW5", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
};

// Where mask pixel (x, y) lands in the middle third of a side's strip, turned to face that side.
QPoint TurnedForSide(int side, int x, int y, int m)
{
    // Here m is the side of the mask. With m = 20, the corner (0, 0) goes to (19, 0) for side 1,
    // (19, 19) for side 2 and (0, 19) for side 3.
    switch (side) {
    case 0: return {x, y};
    case 1: return {m - 1 - y, x};         // a quarter turn clockwise: the petal points right
    case 2: return {m - 1 - x, m - 1 - y}; // a half turn: down
    default: return {y, m - 1 - x};        // three quarters: left
    }
}

class PetalsTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test early, so a failure at one level does not carry
    // over into the next test.
    void TearDown() override
    {
        Petals->SetLevel(lvLow);
        Petals->FSelected = 0;
    }
};

} // namespace

TEST(PetalMasks, EveryMaskHasItsTabledPixels)
{
    for (const MaskCase& c : kMasks) {
        TBitmap mask;
        // An ASSERT, because the checks below would read an unfilled mask.
        ASSERT_TRUE(FindPetalMask(c.name, mask)) << c.name;
        const int size = static_cast<int>(c.rowCounts.size());
        ASSERT_EQ(mask.Width(), size) << c.name;
        ASSERT_EQ(mask.Height(), size) << c.name;
        EXPECT_TRUE(mask.Monochrome());
        const auto rows = PetalMaskRows(c.name);
        for (int y = 0; y < size; ++y) {
            int black = 0;
            for (int x = 0; x < size; ++x) {
                // The bool adds 0 or 1. The count is held against the table, and the single pixels
                // against the text rows, where X stands for black.
                black += Black(mask, x, y);
                EXPECT_EQ(Black(mask, x, y), rows[y][x] == 'X') << c.name << " " << x << "," << y;
            }
            EXPECT_EQ(black, c.rowCounts[y]) << c.name << " row " << y;
        }
    }
    TBitmap none;
    // Names are matched exactly: a sixth shape and a lower-case spelling are both unknown.
    EXPECT_FALSE(FindPetalMask("LOW6", none));
    EXPECT_FALSE(FindPetalMask("low1", none));
}

TEST_F(PetalsTest, ANewSetHoldsTheLowShapes)
{
    TPetals fresh;
    EXPECT_EQ(fresh.FLevel, lvLow);
    EXPECT_EQ(fresh.FSelected, 0);
    EXPECT_EQ(fresh.ShapeCount(), 5);
    // A strip is three petals long and one deep, so at petal size 20 side 0 is 60 by 20 and side 1
    // stands upright at 20 by 60.
    EXPECT_EQ(fresh.Shape(1, 0)->Width(), 60);
    EXPECT_EQ(fresh.Shape(1, 0)->Height(), 20);
    EXPECT_EQ(fresh.Shape(1, 1)->Width(), 20);
    EXPECT_EQ(fresh.Shape(1, 1)->Height(), 60);
    EXPECT_EQ(PuzzleList->CellSize(), 60);
    EXPECT_EQ(PuzzleList->PetalSize(), 20);
}

TEST_F(PetalsTest, SideBitmapsHoldTheMaskTurnedInTheirMiddleThird)
{
    for (int level = 0; level <= 2; ++level) {
        Petals->SetLevel(static_cast<std::uint8_t>(level));
        ASSERT_EQ(Petals->ShapeCount(), 5);
        for (int k = 1; k <= 5; ++k) {
            TBitmap mask;
            // The mask name is the level's prefix followed by the shape number, counted from 1.
            ASSERT_TRUE(FindPetalMask(LevelResNames[level] + QString::number(k), mask));
            const int m = mask.Width();
            for (int side = 0; side < 4; ++side) {
                const TBitmap* strip = Petals->Shape(k, side);
                // Even sides lie along the x axis, odd ones along the y axis.
                const bool horizontal = side % 2 == 0;
                ASSERT_EQ(strip->Width(), horizontal ? 3 * m : m);
                ASSERT_EQ(strip->Height(), horizontal ? m : 3 * m);
                // Offset of the middle third, along the long axis only. For m = 20 it is (20, 0)
                // on a horizontal strip and (0, 20) on a vertical one.
                const QPoint third = horizontal ? QPoint(m, 0) : QPoint(0, m);
                for (int y = 0; y < strip->Height(); ++y)
                    for (int x = 0; x < strip->Width(); ++x) {
                        // Negative before the middle third, and m or more after it.
                        const QPoint local(x - third.x(), y - third.y());
                        const bool inMiddle = local.x() >= 0 && local.y() >= 0 && local.x() < m && local.y() < m;
                        if (!inMiddle) {
                            // The outer thirds must stay free of black. The loop below covers the
                            // middle one.
                            ASSERT_FALSE(Black(*strip, x, y)) << level << " " << k << " " << side;
                        }
                    }
                for (int y = 0; y < m; ++y)
                    for (int x = 0; x < m; ++x) {
                        // For side 1 and m = 20, mask pixel (0, 0) turns to (19, 0) and lands at
                        // (19, 20) in the strip.
                        const QPoint at = TurnedForSide(side, x, y, m) + third;
                        ASSERT_EQ(Black(*strip, at.x(), at.y()), Black(mask, x, y))
                            << "level " << level << " shape " << k << " side " << side << " mask " << x << "," << y;
                    }
            }
            // Opposite sides are the same strip turned a half turn.
            for (int side : {0, 1}) {
                // Pairs side 0 with 2 and side 1 with 3. On a 60 by 20 strip, pixel (0, 0) must
                // equal pixel (59, 19) of its partner.
                const TBitmap* a = Petals->Shape(k, side);
                const TBitmap* b = Petals->Shape(k, side + 2);
                for (int y = 0; y < a->Height(); ++y)
                    for (int x = 0; x < a->Width(); ++x)
                        ASSERT_EQ(Black(*b, a->Width() - 1 - x, a->Height() - 1 - y), Black(*a, x, y));
            }
        }
    }
}

TEST_F(PetalsTest, ShapeLooksUpBothSignsAndRefusesUnknownIds)
{
    // Id 0 has no shape on any side and gives a null pointer, not an exception.
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(Petals->Shape(0, side), nullptr);
    // The pointers are compared, so both signs must share one bitmap. The sign plays no part in
    // the shape.
    EXPECT_EQ(Petals->Shape(-3, 2), Petals->Shape(3, 2));
    // Five shapes exist, so 6 is the first id out of range, and -6 likewise.
    EXPECT_THROW(Petals->Shape(6, 0), Exception);
    EXPECT_THROW(Petals->Shape(-6, 0), Exception);
}

TEST_F(PetalsTest, LevelsSetTheSizes)
{
    struct Case {
        std::uint8_t level;
        int cell, petal;
    };
    // The cell is three petals wide at each level, which matches the length of a strip.
    for (Case c : {Case {lvHigh, 30, 10}, Case {lvNormal, 45, 15}, Case {lvLow, 60, 20}}) {
        Petals->SetLevel(c.level);
        EXPECT_EQ(Petals->FLevel, c.level);
        EXPECT_EQ(Petals->ShapeCount(), 5);
        // Nothing here sets PuzzleList directly; its sizes must follow from SetLevel.
        EXPECT_EQ(PuzzleList->CellSize(), c.cell);
        EXPECT_EQ(PuzzleList->PetalSize(), c.petal);
    }
}

TEST_F(PetalsTest, AnUnknownLevelIsRefusedAndChangesNothing)
{
    Petals->SetLevel(lvNormal);
    // Held by value, since a pointer would only compare the current bitmap with itself.
    const TBitmap before = *Petals->Shape(2, 1);
    // 3 is the first value past the valid levels 0 to 2, and 255 is the largest the type can hold.
    for (int level : {3, 200, 255}) {
        EXPECT_THROW(Petals->SetLevel(static_cast<std::uint8_t>(level)), Exception);
        EXPECT_EQ(Petals->FLevel, lvNormal);
        EXPECT_EQ(Petals->ShapeCount(), 5);
        EXPECT_EQ(*Petals->Shape(2, 1), before);
    }
}

TEST_F(PetalsTest, RandomPetalFollowsTheSelection)
{
    // A fixed seed makes the draws the same on every run.
    RandSeed = 7;
    Petals->FSelected = 3;
    for (int i = 0; i < 200; ++i) {
        const int id = Petals->RandomPetal();
        // The selection fixes the shape but leaves the sign open.
        ASSERT_TRUE(id == 3 || id == -3) << id;
    }
    // Zero, a negative number and one above the shape count all leave the choice open to every
    // shape.
    for (int selected : {0, -1, 9}) {
        Petals->FSelected = selected;
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int id = Petals->RandomPetal();
            ASSERT_NE(id, 0);
            ASSERT_LE(std::abs(id), 5);
            seen.insert(id);
        }
        // The checks above allow only -5 to 5 without 0, so ten different ids mean that each shape
        // came up with both signs.
        EXPECT_EQ(seen.size(), 10u) << "selected " << selected;
    }
}
