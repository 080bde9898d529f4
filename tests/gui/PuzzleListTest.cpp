/*
 * Checks how a puzzle list cuts, places, moves, spills and frees its pieces, using the board and
 * box that PuzzleFixture sets up. The tests cut a generated picture, act on the list or directly
 * on its pieces, and compare the resulting places with the grid origin or with places noted
 * before. Cut leaves all pieces at home on the board, so a test that needs an unsolved puzzle must
 * first spill or displace some. Cleared pieces wait for deferred deletion, so they go only when
 * posted events are sent or the list itself ends.
 */
#include "PuzzleFixture.h"

#include "toolkit/Errors.h"

#include <map>

namespace {

using PuzzleListTest = PuzzleFixture;

// The corner of the piece's whole square in its parent's coordinates, petal margins included; the
// core begins one petal size further in on both axes.
QPoint Pos(const TPiece* p)
{
    return p->BoundsRect().topLeft();
}

} // namespace

TEST_F(PuzzleListTest, SnapsWithinTheCaptureSquareOfTheNearestCell)
{
    // Offsets from the snap position of a cell; h = Round(PS / 2) half to even.
    struct Case {
        // ps is the petal size at the level. Halving 15 gives 7.5, which rounds to 8; 10 and 20
        // halve exactly to 5 and 10.
        int level, ps, h;
    };
    for (Case c : {Case {0, 10, 5}, Case {1, 15, 8}, Case {2, 20, 10}}) {
        Cut(c.level, 4, 4);
        TPiece* piece = list->PieceAt(0, 0);
        const int cs = list->CellSize();
        // The snap position of cell (2, 1), not the piece's own.
        const QPoint snap = kOrigin + QPoint(1 * cs - c.ps, 2 * cs - c.ps);
        // Both sides of each limit: at level 1 the offsets -9 and 7 miss, while -8 and 6 still
        // snap, so 15 positions are caught on each axis.
        const int edges[] = {-c.h - 1, -c.h, c.ps - c.h - 1, c.ps - c.h};
        for (int dx : edges)
            for (int dy : edges) {
                // Both axes must be inside. At level 1 an offset of (-8, 7) leaves the piece where
                // it was dropped, without a snap on x alone.
                const bool inside = dx >= -c.h && dx < c.ps - c.h && dy >= -c.h && dy < c.ps - c.h;
                piece->MoveTo(snap + QPoint(dx, dy));
                EXPECT_EQ(Pos(piece), inside ? snap : snap + QPoint(dx, dy))
                    << "level " << c.level << " offset " << dx << "," << dy;
            }
        EXPECT_FALSE(piece->IsInPlace());
    }
}

TEST_F(PuzzleListTest, KeepsTheCoreInsideThePanel)
{
    Cut(1, 2, 2);
    TPiece* piece = list->PieceAt(0, 0);
    piece->SetParent(box);
    const int ps = 15, side = piece->Width();
    struct Case {
        QPoint to, expected;
    };
    // Petals may hang over the edge, the core may not. At level 1 the square is 75 wide, so in the
    // 168 wide box Left runs from -15 to 168 - 75 + 15 = 108, and 109 is pulled back to 108.
    const Case cases[] = {
        {{-500, -500}, {-ps, -ps}},
        {{5000, 5000}, {box->width() - side + ps, box->height() - side + ps}},
        {{-ps, 300}, {-ps, 300}},
        {{box->width() - side + ps + 1, 20}, {box->width() - side + ps, 20}},
    };
    for (const Case& c : cases) {
        piece->MoveTo(c.to);
        EXPECT_EQ(Pos(piece), c.expected) << c.to.x() << "," << c.to.y();
    }
}

TEST_F(PuzzleListTest, SetOriginMovesBoardAndBoxPiecesAlike)
{
    Cut(2, 3, 2);
    list->PieceAt(0, 1)->SetParent(box);
    std::map<TPiece*, QPoint> before;
    for (int i = 0; i < list->Count(); ++i)
        before[list->Items(i)] = Pos(list->Items(i));
    list->SetOrigin(kOrigin);
    for (auto [piece, pos] : before)
        EXPECT_EQ(Pos(piece), pos);
    list->SetOrigin(kOrigin + QPoint(37, -11));
    for (auto [piece, pos] : before)
        EXPECT_EQ(Pos(piece), pos + QPoint(37, -11));
    // The home place moves with the origin, so a piece left at home stays in place on the shifted
    // grid.
    EXPECT_TRUE(list->PieceAt(1, 2)->IsInPlace());
}

TEST_F(PuzzleListTest, SpillMovesOnlyBoardPiecesIntoTheBox)
{
    Cut(0, 6, 5);
    TPiece* early = list->PieceAt(2, 3);
    early->SetParent(box);
    early->MoveTo(QPoint(40, 40));
    const std::uint8_t earlyOrientation = early->FOrientation;
    list->Spill(true);
    EXPECT_FALSE(list->FBusy);
    EXPECT_EQ(Pos(early), QPoint(40, 40));
    EXPECT_EQ(early->FOrientation, earlyOrientation);
    std::map<int, int> orientations;
    for (int i = 0; i < list->Count(); ++i) {
        TPiece* p = list->Items(i);
        EXPECT_EQ(p->Parent(), box);
        // At level 0 the 30 x 30 core starts 10 in from the corner. Only the core is tested,
        // because petals may stick out of the box.
        const QRect core(p->Left() + 10, p->Top() + 10, 30, 30);
        EXPECT_TRUE(box->rect().contains(core)) << i;
        ++orientations[p->FOrientation];
    }
    EXPECT_EQ(orientations.size(), 4u);

    Cut(0, 4, 4);
    list->Spill(false);
    for (int i = 0; i < list->Count(); ++i)
        EXPECT_EQ(list->Items(i)->FOrientation, 0);
}

TEST_F(PuzzleListTest, ShuffleBoxLeavesBoardPiecesAlone)
{
    Cut(0, 4, 4);
    list->Spill(false);
    TPiece* onBoard = list->PieceAt(1, 1);
    onBoard->SetParent(board);
    onBoard->MoveTo(Home(onBoard));
    const QPoint kept = Pos(onBoard);
    std::map<TPiece*, QPoint> before;
    for (int i = 0; i < list->Count(); ++i)
        before[list->Items(i)] = Pos(list->Items(i));
    list->ShuffleBox();
    int moved = 0;
    for (auto [piece, pos] : before)
        moved += Pos(piece) != pos;
    EXPECT_EQ(Pos(onBoard), kept);
    // Fifteen pieces are in the box; the bound leaves room for a few that happen to land where
    // they were.
    EXPECT_GE(moved, 10);
}

TEST_F(PuzzleListTest, CompletionIsReportedOnceAndMayFreeEveryPiece)
{
    Cut(2, 2, 2);
    list->Spill(false);
    int solved = 0;
    // As the main window does: free every piece from inside the handler.
    list->FOnSolved = [&](TObject* sender) {
        EXPECT_EQ(sender, list);
        ++solved;
        list->Clear();
    };
    std::vector<TPiece*> pieces;
    for (int i = 0; i < 4; ++i)
        pieces.push_back(list->Items(i));
    for (int i = 0; i < 3; ++i) {
        pieces[i]->SetParent(board);
        pieces[i]->MoveTo(Home(pieces[i]));
    }
    EXPECT_EQ(solved, 0);
    QPointer<TPiece> last = pieces[3];
    last->SetParent(board); // lands at a random place: not yet solved
    // The exception leaves MoveTo after the handler has run, so nothing behind the call goes on
    // working with a piece the handler has cleared.
    EXPECT_THROW(last->MoveTo(Home(last)), EAbort);
    EXPECT_EQ(solved, 1);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(list->FBusy);
    EXPECT_TRUE(board->GraphicControls().empty());
    // The list is now empty and still busy, and this check must not count that as a second
    // completion.
    list->CheckSolved();
    EXPECT_EQ(solved, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(last.isNull());
}

TEST_F(PuzzleListTest, WithoutAHandlerCompletionOnlySetsBusy)
{
    // SetUp leaves FOnSolved null. The last MoveTo must then return normally, since an EAbort here
    // would fail the test.
    Cut(0, 1, 2);
    list->Spill(false);
    for (int i = 0; i < 2; ++i) {
        TPiece* p = list->Items(i);
        p->SetParent(board);
        p->MoveTo(Home(p));
    }
    EXPECT_TRUE(list->FBusy);
}

TEST_F(PuzzleListTest, DropsPutTheCoreCentreUnderThePointer)
{
    Cut(1, 3, 3);
    TPiece* piece = list->PieceAt(0, 0);
    list->PanelDragDrop(box, piece, 80, 200);
    EXPECT_EQ(piece->Parent(), box);
    // The petal margin plus half the core, 45 / 2 = 22 in integers, lies left of and above the
    // pointer: the corner lands at (43, 163).
    EXPECT_EQ(Pos(piece), QPoint(80 - 15 - 22, 200 - 15 - 22));
    bool accept = false;
    list->PanelDragOver(board, piece, 0, 0, TDragState::dsDragMove, accept);
    EXPECT_TRUE(accept);
    list->PanelDragOver(board, board, 0, 0, TDragState::dsDragMove, accept);
    EXPECT_FALSE(accept);
    EXPECT_THROW(list->PanelDragDrop(board, board, 0, 0), Exception);
}

TEST_F(PuzzleListTest, EdgeSizesAndEmptyLists)
{
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    TBitmap empty;
    list->Cut(&empty);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->FRowCount, 0);
    EXPECT_FALSE(list->FBusy);

    Cut(2, 1, 1);
    TPiece* only = list->Items(0);
    // The OR is zero only if all four ids are zero: a lone piece has nothing but outer edges.
    EXPECT_EQ(only->FPetalLeft | only->FPetalTop | only->FPetalRight | only->FPetalBottom, 0);

    // A second SetBoard with the same panel changes nothing; another panel carries every piece along.
    list->SetBoard(board);
    EXPECT_EQ(only->FBoard, board);
    list->SetBoard(box);
    EXPECT_EQ(only->FBoard, box);
    list->SetBoard(board);
}

TEST_F(PuzzleListTest, RefusesAPictureWhosePiecesWouldNotFitInMemory)
{
    Cut(2, 2, 2);
    TPiece* kept = list->Items(0);
    // 84 x 84 cells of 100 x 100 pixels each is past the limit.
    TBitmap huge = TBitmap::Colour(84 * 60, 84 * 60);
    list->FPicture = &huge;
    EXPECT_THROW(list->Build(), Exception);
    // The refusal comes before the old pieces are dropped, so the count and the first pointer are
    // still those of the 2 x 2 cut.
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(list->Items(0), kept);
    EXPECT_FALSE(list->FBusy);
}

TEST_F(PuzzleListTest, APieceOnItsOwnCellIsInPlaceOnlyInItsHomeOrientation)
{
    Cut(2, 2, 2);
    int solved = 0;
    list->FOnSolved = [&](TObject*) { ++solved; };
    TPiece* piece = list->PieceAt(1, 1);
    ASSERT_EQ(Pos(piece), Home(piece));
    for (int orientation : {1, 2, 3}) {
        // Only the number changes here, not the place. All other pieces are at home, so this value
        // alone decides whether the puzzle is complete.
        piece->FOrientation = static_cast<std::uint8_t>(orientation);
        EXPECT_FALSE(piece->IsInPlace()) << orientation;
        EXPECT_NO_THROW(list->CheckSolved()) << orientation;
    }
    EXPECT_EQ(solved, 0);
    piece->FOrientation = 0;
    EXPECT_TRUE(piece->IsInPlace());
    EXPECT_THROW(list->CheckSolved(), EAbort);
    EXPECT_EQ(solved, 1);
    // The handler refers to a local variable and must not outlive the test body.
    list->FOnSolved = nullptr;
}

TEST_F(PuzzleListTest, ItsEndFreesThePiecesItHoldsAndThoseClearedButNotYetFreed)
{
    Cut(2, 3, 2);
    QPointer<TPiece> released;
    QPointer<TPiece> held;
    {
        TPuzzleList other;
        other.Cut(&picture);
        released = other.Items(0);
        other.Clear();
        ASSERT_FALSE(released.isNull()); // freed once the event loop runs, which it does not here
        other.Cut(&picture);
        held = other.Items(0);
    }
    // No events were sent in between, so it is the end of the list that freed both the piece
    // awaiting deferred deletion and the one still held.
    EXPECT_TRUE(released.isNull());
    EXPECT_TRUE(held.isNull());
}
