#include "PuzzleFixture.h"

#include <QTest>

namespace {

// Real mouse events on the board and box panels holding a cut puzzle.
class PieceMouseTest : public PuzzleFixture {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        Cut(2, 3, 2); // LOW: PS 20, CS 60, pieces 100 x 100
        list->Spill(false);
    }

    // Puts a piece on a panel at a place, on top of the others.
    void Place(TPiece* piece, TPanel* panel, QPoint at)
    {
        list->FBusy = true;
        piece->SetParent(panel);
        piece->SetBounds(at.x(), at.y(), piece->Width(), piece->Height());
        piece->BringToFront();
        list->FBusy = false;
    }

    // A point of a piece in the coordinates of a panel (the one that receives the events).
    static QPoint At(TPiece* piece, QPoint local, TPanel* panel)
    {
        return panel->mapFromGlobal(piece->ClientToScreen(local));
    }

    static QPoint PosOf(TPiece* p) { return p->BoundsRect().topLeft(); }

    void Press(TPanel* panel, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(panel, b, mods, p);
    }
    void Move(TPanel* panel, QPoint p) { QTest::mouseMove(panel, p); }
    void Release(TPanel* panel, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(panel, b, mods, p);
    }
    void DoubleClick(TPanel* panel, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseDClick(panel, b, mods, p);
    }

    const int ps = 20;
    const int cs = 60;
};

} // namespace

TEST_F(PieceMouseTest, OnlyTheCoreStartsAFrameDrag)
{
    TPiece* piece = list->Items(0);
    Place(piece, box, QPoint(10, 10));
    struct Case {
        QPoint local;
        bool inCore;
    };
    const Case cases[] = {{{ps, ps}, true}, {{ps + cs - 1, ps + cs - 1}, true}, {{ps + cs, ps + 5}, false},
                          {{ps + 5, ps + cs}, false}, {{ps - 1, ps + 5}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(piece->InCore(c.local), c.inCore);
        Press(box, At(piece, c.local, box));
        EXPECT_EQ(piece->FDragging, c.inCore) << c.local.x() << "," << c.local.y();
        Release(box, At(piece, c.local, box));
        EXPECT_FALSE(piece->FDragging);
    }
}

TEST_F(PieceMouseTest, AFrameDragMovesThePieceOnReleaseSnappedOnTheBoardAndClampedInTheBox)
{
    TPiece* piece = list->Items(0);
    Place(piece, board, QPoint(400, 400));
    const QPoint grab = At(piece, QPoint(50, 50), board);
    Press(board, grab);
    ASSERT_TRUE(piece->FDragging);
    // The frame shows where the piece would land; the piece itself stays put while dragging.
    const QPoint cell = kOrigin + QPoint(2 * cs - ps, 1 * cs - ps);
    const QPoint target = grab + (cell - QPoint(400, 400)) + QPoint(3, -4);
    Move(board, target);
    EXPECT_EQ(PosOf(piece), QPoint(400, 400));
    EXPECT_TRUE(board->HasFocusRect(QRect(cell + QPoint(ps, ps), QSize(cs, cs))));
    Release(board, target);
    EXPECT_EQ(PosOf(piece), cell);
    EXPECT_FALSE(board->HasFocusRect(QRect(cell + QPoint(ps, ps), QSize(cs, cs))));

    Place(piece, box, QPoint(10, 10));
    const QPoint boxGrab = At(piece, QPoint(50, 50), box);
    Press(box, boxGrab);
    Move(box, boxGrab + QPoint(0, 5000));
    Release(box, boxGrab + QPoint(0, 5000));
    EXPECT_EQ(PosOf(piece), QPoint(10, box->height() - piece->Height() + ps));
}

TEST_F(PieceMouseTest, DraggingIntoTheOtherPanelDropsThePieceThere)
{
    TPiece* piece = list->Items(1);
    Place(piece, board, QPoint(300, 300));
    const QPoint grab = At(piece, QPoint(40, 60), board);
    Press(board, grab);
    // The board keeps receiving the events while the button is held, wherever the pointer goes.
    const QPoint overBox = board->mapFromGlobal(box->mapToGlobal(QPoint(80, 200)));
    Move(board, overBox);
    EXPECT_FALSE(piece->FDragging);
    EXPECT_TRUE(TControl::Dragging());
    Release(board, overBox);
    EXPECT_FALSE(TControl::Dragging());
    EXPECT_EQ(piece->Parent(), box);
    // The core's centre under the pointer: (80, 200) - PS - CS div 2.
    EXPECT_EQ(PosOf(piece), QPoint(80 - ps - cs / 2, 200 - ps - cs / 2));
}

TEST_F(PieceMouseTest, DraggingOutAndBackDropsThePieceOnItsOwnPanel)
{
    TPiece* piece = list->Items(2);
    Place(piece, box, QPoint(20, 100));
    const QPoint grab = At(piece, QPoint(50, 50), box);
    Press(box, grab);
    Move(box, box->mapFromGlobal(board->mapToGlobal(QPoint(500, 300))));
    ASSERT_TRUE(TControl::Dragging());
    const QPoint back(70, 400);
    Move(box, back);
    Release(box, back);
    EXPECT_EQ(piece->Parent(), box);
    EXPECT_EQ(PosOf(piece), QPoint(70 - ps - cs / 2, 400 - ps - cs / 2));
}

TEST_F(PieceMouseTest, ReleasingOutsideBothPanelsLeavesThePiece)
{
    TPiece* piece = list->Items(3);
    Place(piece, box, QPoint(20, 100));
    const QPoint grab = At(piece, QPoint(50, 50), box);
    Press(box, grab);
    Move(box, box->mapFromGlobal(board->mapToGlobal(QPoint(500, 300))));
    ASSERT_TRUE(TControl::Dragging());
    // The gap between the two panels belongs to neither.
    const QPoint gap = box->mapFromGlobal(window->mapToGlobal(QPoint(810, 300)));
    Move(box, gap);
    Release(box, gap);
    EXPECT_FALSE(TControl::Dragging());
    EXPECT_EQ(piece->Parent(), box);
    EXPECT_EQ(PosOf(piece), QPoint(20, 100));
}

TEST_F(PieceMouseTest, ShiftClicksTurnAnywhereOnTheSquare)
{
    TPiece* piece = list->Items(0);
    Place(piece, box, QPoint(20, 20));
    struct Case {
        Qt::MouseButton button;
        QPoint local;
        std::uint8_t after;
    };
    const Case cases[] = {{Qt::LeftButton, {50, 50}, 3}, {Qt::LeftButton, {2, 2}, 2},
                          {Qt::RightButton, {97, 5}, 3}, {Qt::RightButton, {50, 50}, 0},
                          {Qt::MiddleButton, {50, 50}, 0}};
    for (const Case& c : cases) {
        Press(box, At(piece, c.local, box), Qt::ShiftModifier, c.button);
        Release(box, At(piece, c.local, box), Qt::ShiftModifier, c.button);
        EXPECT_EQ(piece->FOrientation, c.after) << c.local.x() << "," << c.local.y();
        EXPECT_FALSE(piece->FDragging);
    }
}

TEST_F(PieceMouseTest, DoubleClicksTurnRightOnlyInTheCore)
{
    TPiece* piece = list->Items(0);
    Place(piece, box, QPoint(20, 20));
    const QPoint core = At(piece, QPoint(50, 50), box);
    // A left double click: the first click presses and releases, the second press turns.
    Press(box, core);
    Release(box, core);
    DoubleClick(box, core);
    Release(box, core);
    EXPECT_EQ(piece->FOrientation, 1);
    EXPECT_FALSE(piece->FDragging);
    EXPECT_FALSE(piece->FSkipMouseDown);
    EXPECT_EQ(PosOf(piece), QPoint(20, 20));

    const QPoint margin = At(piece, QPoint(5, 50), box);
    Press(box, margin);
    Release(box, margin);
    DoubleClick(box, margin);
    Release(box, margin);
    EXPECT_EQ(piece->FOrientation, 1);

    // With Shift held, the first press turns left and the double click right again.
    Press(box, core, Qt::ShiftModifier);
    Release(box, core, Qt::ShiftModifier);
    DoubleClick(box, core, Qt::ShiftModifier);
    Release(box, core, Qt::ShiftModifier);
    EXPECT_EQ(piece->FOrientation, 1);

    // A right double click in the core without Shift does nothing more.
    Press(box, core, Qt::NoModifier, Qt::RightButton);
    Release(box, core, Qt::NoModifier, Qt::RightButton);
    DoubleClick(box, core, Qt::NoModifier, Qt::RightButton);
    Release(box, core, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(piece->FOrientation, 1);
}

TEST_F(PieceMouseTest, APressOnTheMarginReachesTheCoreBelow)
{
    TPiece* lower = list->Items(0);
    TPiece* upper = list->Items(1);
    Place(lower, box, QPoint(20, 200));
    Place(upper, box, QPoint(20 + 70, 200)); // its left margin lies over the lower piece's core
    const QPoint margin = At(upper, QPoint(5, 50), box);
    ASSERT_TRUE(lower->InCore(lower->ScreenToClient(box->mapToGlobal(margin))));
    Press(box, margin);
    EXPECT_FALSE(upper->FDragging);
    EXPECT_TRUE(lower->FDragging);
    EXPECT_TRUE(lower->MouseCapture());
    Release(box, margin);
    EXPECT_FALSE(lower->FDragging);

    // Shift+left on that margin turns both: the upper piece itself, the lower one passed on.
    upper->BringToFront(); // the press brought the lower piece up
    Press(box, margin, Qt::ShiftModifier);
    Release(box, margin, Qt::ShiftModifier);
    EXPECT_EQ(upper->FOrientation, 3);
    EXPECT_EQ(lower->FOrientation, 3);

    // A control that is not a piece in between stops the press.
    TGraphicControl wall;
    wall.SetBounds(0, 0, 10, 10);
    wall.SetParent(box);
    upper->BringToFront();
    const auto& order = box->GraphicControls();
    ASSERT_EQ(order.back(), upper);
    // Move the wall just below the upper piece.
    wall.BringToFront();
    upper->BringToFront();
    Press(box, margin);
    EXPECT_FALSE(lower->FDragging);
    Release(box, margin);
    wall.SetParent(nullptr);
}

TEST_F(PieceMouseTest, ADropThatCompletesThePuzzleReportsOnceAndFreesThePieces)
{
    int solved = 0;
    list->FOnSolved = [&](TObject*) {
        ++solved;
        list->Clear();
    };
    // Every piece home but the last, which lies in the box.
    TPiece* last = list->Items(list->Count() - 1);
    for (int i = 0; i < list->Count() - 1; ++i) {
        TPiece* p = list->Items(i);
        Place(p, board, Home(p));
    }
    Place(last, box, QPoint(20, 20));
    QPointer<TPiece> watched = last;
    const QPoint grab = At(last, QPoint(ps + cs / 2, ps + cs / 2), box);
    Press(box, grab);
    // Over the board, the core's centre right over the home cell's centre.
    const QPoint home = Home(last) + QPoint(ps + cs / 2, ps + cs / 2);
    const QPoint over = box->mapFromGlobal(board->mapToGlobal(home));
    Move(box, over);
    ASSERT_TRUE(TControl::Dragging());
    Release(box, over);
    EXPECT_EQ(solved, 1);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(TControl::Dragging());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    // The machinery goes on working without the freed piece.
    Move(box, over + QPoint(5, 5));
    Press(board, QPoint(300, 300));
    Release(board, QPoint(300, 300));
    EXPECT_EQ(solved, 1);
}
