#include "PuzzleFixture.h"

#include <algorithm>
#include <map>

namespace {

class BorderPiecesTest : public PuzzleFixture {
protected:
    static bool OnBorder(const TPiece* p)
    {
        return p->FRow == 0 || p->FCol == 0 || p->FRow == PuzzleList->FRowCount - 1
            || p->FCol == PuzzleList->FColCount - 1;
    }
    // The pieces of a panel, bottom first.
    static std::vector<TPiece*> Stack(TPanel* panel)
    {
        std::vector<TPiece*> pieces;
        for (TGraphicControl* c : panel->GraphicControls())
            if (auto* p = dynamic_cast<TPiece*>(c))
                pieces.push_back(p);
        return pieces;
    }
};

} // namespace

TEST_F(BorderPiecesTest, OnlyTheBoxsBorderPiecesMoveAndAllEndOnTopOfThePile)
{
    Cut(2, 4, 5); // 20 pieces, 6 of them inside the border
    PuzzleList->Spill(false);
    // One border piece and one inner piece lie on the board: neither may move.
    TPiece* borderOnBoard = PuzzleList->PieceAt(0, 0);
    TPiece* innerOnBoard = PuzzleList->PieceAt(2, 1);
    PuzzleList->FBusy = true;
    for (TPiece* p : {borderOnBoard, innerOnBoard})
        p->SetParent(board);
    PuzzleList->FBusy = false;
    // Shuffled first, so the border pieces do not already lie in the order they will end in.
    PuzzleList->ShuffleBox();

    std::map<TPiece*, QRect> before;
    for (int i = 0; i < PuzzleList->Count(); ++i)
        before[PuzzleList->Items(i)] = PuzzleList->Items(i)->BoundsRect();
    std::vector<TPiece*> innerOrder;
    for (TPiece* p : Stack(box))
        if (!OnBorder(p))
            innerOrder.push_back(p);

    int changes = 0;
    PuzzleList->FOnChange = [&](TObject*) { ++changes; };
    PuzzleList->GatherBorderPieces();
    PuzzleList->FOnChange = nullptr;

    const std::vector<TPiece*> after = Stack(box);
    ASSERT_EQ(after.size(), 18u);
    const auto firstBorder = std::find_if(after.begin(), after.end(), OnBorder);
    const std::size_t borderInBox = 13; // 14 border pieces, one on the board
    EXPECT_EQ(std::count_if(firstBorder, after.end(), OnBorder), static_cast<long>(borderInBox));
    EXPECT_EQ(after.end() - firstBorder, static_cast<long>(borderInBox)) << "an inner piece lies above a border piece";
    EXPECT_EQ(std::vector<TPiece*>(after.begin(), firstBorder), innerOrder) << "the inner pieces were restacked";

    int moved = 0;
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        TPiece* p = PuzzleList->Items(i);
        SCOPED_TRACE(i);
        if (p == borderOnBoard || p == innerOnBoard) {
            EXPECT_EQ(p->Parent(), board);
            EXPECT_EQ(p->BoundsRect(), before[p]);
            continue;
        }
        EXPECT_EQ(p->Parent(), box);
        if (!OnBorder(p))
            EXPECT_EQ(p->BoundsRect(), before[p]);
        else
            moved += p->BoundsRect() != before[p];
        // Spread over the box as a shuffle spreads: the core stays inside it.
        const int ps = PuzzleList->PetalSize();
        EXPECT_GE(p->Left(), -ps);
        EXPECT_LE(p->Left() + p->Width() - ps, box->ClientWidth());
        EXPECT_GE(p->Top(), -ps);
        EXPECT_LE(p->Top() + p->Height() - ps, box->ClientHeight());
    }
    EXPECT_GE(moved, 10) << "the border pieces were not spread anew";
    EXPECT_GT(changes, 0) << "no change was reported";
}
