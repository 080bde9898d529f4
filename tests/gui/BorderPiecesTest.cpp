#include "PuzzleFixture.h"

#include <algorithm>
#include <map>

namespace {

class BorderPiecesTest : public PuzzleFixture {
protected:
    bool OnBorder(const TPiece* p) const
    {
        return p->FRow == 0 || p->FCol == 0 || p->FRow == list->FRowCount - 1
            || p->FCol == list->FColCount - 1;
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
    list->Spill(false);
    // One border piece and one inner piece lie on the board: neither may move.
    TPiece* borderOnBoard = list->PieceAt(0, 0);
    TPiece* innerOnBoard = list->PieceAt(2, 1);
    list->FBusy = true;
    for (TPiece* p : {borderOnBoard, innerOnBoard})
        p->SetParent(board);
    list->FBusy = false;
    // Shuffled first, so the border pieces do not already lie in the order they will end in.
    list->ShuffleBox();

    std::map<TPiece*, QRect> before;
    for (int i = 0; i < list->Count(); ++i)
        before[list->Items(i)] = list->Items(i)->BoundsRect();
    std::vector<TPiece*> innerOrder;
    for (TPiece* p : Stack(box))
        if (!OnBorder(p))
            innerOrder.push_back(p);

    int changes = 0;
    list->FOnChange = [&](TObject*) { ++changes; };
    list->GatherBorderPieces();
    list->FOnChange = nullptr;

    const std::vector<TPiece*> after = Stack(box);
    ASSERT_EQ(after.size(), 18u);
    const auto firstBorder = std::find_if(after.begin(), after.end(), [this](const TPiece* p) { return OnBorder(p); });
    const std::size_t borderInBox = 13; // 14 border pieces, one on the board
    EXPECT_EQ(std::count_if(firstBorder, after.end(), [this](const TPiece* p) { return OnBorder(p); }), static_cast<long>(borderInBox));
    EXPECT_EQ(after.end() - firstBorder, static_cast<long>(borderInBox)) << "an inner piece lies above a border piece";
    EXPECT_EQ(std::vector<TPiece*>(after.begin(), firstBorder), innerOrder) << "the inner pieces were restacked";

    int moved = 0;
    for (int i = 0; i < list->Count(); ++i) {
        TPiece* p = list->Items(i);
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
        const int ps = list->PetalSize();
        EXPECT_GE(p->Left(), -ps);
        EXPECT_LE(p->Left() + p->Width() - ps, box->ClientWidth());
        EXPECT_GE(p->Top(), -ps);
        EXPECT_LE(p->Top() + p->Height() - ps, box->ClientHeight());
    }
    EXPECT_GE(moved, 10) << "the border pieces were not spread anew";
    EXPECT_GT(changes, 0) << "no change was reported";
}
