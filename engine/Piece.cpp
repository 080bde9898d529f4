/*
 * Implements a puzzle piece as a square control: a core of one cell with a margin one petal deep
 * on every side, where only the core takes hold of the mouse for dragging. Dragging within a panel
 * moves just a frame, and the piece follows on release through MoveTo, which clamps and snaps by
 * AdjustPosition. When the pointer enters the other panel, the frame gives way to the toolkit's
 * own drag. Turns and moves report to the puzzle and, on the board, let it check for a solution,
 * which may free the piece, so that check has to come last.
 */
#include "engine/Piece.h"

#include "engine/PuzzleGrid.h"
#include "toolkit/Errors.h"
#include "toolkit/Random.h"
#include "toolkit/WinControl.h"

#include <QPainter>

#include <cmath>

namespace {

// Releases a piece's masks however a paint ends.
struct MaskRelease {
    TPiece& piece;
    ~MaskRelease() { piece.FreeMasks(); }
};

} // namespace

TPiece::TPiece(TPuzzleGrid& puzzle, QObject* owner)
    : TGraphicControl(owner)
    , FPuzzle(puzzle)
{
    // With a cell of 30 and a petal of 4 the control is 38 pixels a side, its core starting at (4,
    // 4).
    const int side = FPuzzle.CellSize() + 2 * FPuzzle.PetalSize();
    SetBounds(0, 0, side, side);
    FMask.SetMonochrome(true);
    DragCursor = crDragPiece;
    OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& accept) {
        PieceDragOver(s, src, x, y, st, accept);
    };
    OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { PieceDragDrop(s, src, x, y); };
}

TPiece::~TPiece() = default;

int TPiece::SidePetal(std::uint8_t side) const
{
    switch (side) {
    case 0: return FPetalTop;
    case 1: return FPetalRight;
    case 2: return FPetalBottom;
    case 3: return FPetalLeft;
    default: return 0;
    }
}

void TPiece::Turn(bool clockwise)
{
    // Adding 3 is a step back that never goes negative: 0 becomes 3.
    SetOrientation(static_cast<std::uint8_t>(clockwise ? (FOrientation + 1) % 4 : (FOrientation + 3) % 4));
}

void TPiece::SetOrientation(std::uint8_t orientation)
{
    if (orientation == FOrientation)
        return;
    if (orientation > 3)
        Abort();
    // The petal fields belong to the sides as they now lie, so a turn moves their values around.
    // Going from 0 to 3 gives d = 3, one step anticlockwise, just as 1 to 0 gives -1: the right
    // petal moves to the top.
    const int d = orientation - FOrientation;
    const int left = FPetalLeft, top = FPetalTop, right = FPetalRight, bottom = FPetalBottom;
    if (d == 1 || d == -3) {
        FPetalTop = left;
        FPetalRight = top;
        FPetalBottom = right;
        FPetalLeft = bottom;
    } else if (d == 3 || d == -1) {
        FPetalTop = right;
        FPetalRight = bottom;
        FPetalBottom = left;
        FPetalLeft = top;
    } else if (d == 2 || d == -2) {
        FPetalTop = bottom;
        FPetalBottom = top;
        FPetalLeft = right;
        FPetalRight = left;
    }
    FOrientation = orientation;
    // The image is built from the turned petals, so this has to follow the exchange above.
    BuildImage();
    Invalidate();
    FPuzzle.Changed();
    if (Parent() == FBoard)
        FPuzzle.CheckSolved(); // may free this piece: nothing after this line
}

void TPiece::FreeMasks()
{
    FMask.FreeImage();
    FMaskInverse.FreeImage();
}

void TPiece::FreeImage()
{
    FImage.FreeImage();
}

void TPiece::Paint(QPainter& canvas)
{
    if (!FImage.Empty()) {
        if (FImage.Image().devicePixelRatio() == 1)
            canvas.drawImage(0, 0, FImage.Image());
        else
            canvas.drawImage(ClientRect(), FImage.Image());
        return;
    }
    // A piece without a picture shows its outline raised and filled black.
    BuildMask();
    MaskRelease release {*this};
    // The order of the three steps matters. ORing the inverted mask one pixel up and left lightens
    // the shape, and ANDing the mask twice then blackens it again, except for a thin light rim at
    // the top and left.
    Draw(canvas, -1, -1, FMaskInverse, SRCPAINT);
    Draw(canvas, 0, 0, FMask, SRCAND);
    Draw(canvas, 1, 1, FMask, SRCAND);
}

void TPiece::PaintArea(QPainter& painter, const QRect& area)
{
    if (FImage.Empty()) {
        TGraphicControl::PaintArea(painter, area);
        return;
    }
    // Just the part of the image under the area: no clip or move of the painter to set and undo.
    const QImage& image = FImage.Image();
    // The area comes in the parent's coordinates. For a piece at (100, 50), an area at (110, 60)
    // of 20 by 20 is the part at (10, 10); with a pixel ratio of 2 its source is at (20, 20), 40
    // by 40.
    const QRect part = area.translated(-Left(), -Top());
    const qreal ratio = image.devicePixelRatio();
    if (ratio == 1)
        painter.drawImage(area.topLeft(), image, part);
    else
        painter.drawImage(QRectF(area), image,
                          QRectF(part.left() * ratio, part.top() * ratio, part.width() * ratio, part.height() * ratio));
}

// ---------------------------------------------------------------------------------- placement

QPoint TPiece::AdjustPosition(QPoint p)
{
    QPoint r = p;
    TWinControl* parent = Parent();
    if (!parent)
        return r;
    const int ps = FPuzzle.PetalSize();
    const int cs = FPuzzle.CellSize();
    const QRect cr = parent->ClientRect();
    // Computed from the width because QRect::right() is one less than this edge.
    const int crRight = cr.left() + cr.width();
    const int crBottom = cr.top() + cr.height();
    // The margin may hang over the panel's edge, but the core may not. In a panel 300 wide, a
    // piece of 38 with a petal of 4 can lie from x = -4 to 266, where its core ends at 300.
    if (r.x() < cr.left() - ps)
        r.setX(cr.left() - ps);
    else if (r.x() > crRight - Width() + ps)
        r.setX(crRight - Width() + ps);
    if (r.y() < cr.top() - ps)
        r.setY(cr.top() - ps);
    else if (r.y() > crBottom - Height() + ps)
        r.setY(crBottom - Height() + ps);
    // Only the board has a grid to snap to; elsewhere the clamped position is final.
    if (parent != FPuzzle.FBoard)
        return r;
    const QPoint o = FPuzzle.FOrigin;
    // Rounding half to even, as the default floating-point rounding mode does.
    const long col = std::lrint(static_cast<double>(r.x() + ps - o.x()) / cs);
    const long row = std::lrint(static_cast<double>(r.y() + ps - o.y()) / cs);
    const int h = static_cast<int>(std::lrint(ps * 0.5));
    const QPoint s(static_cast<int>(o.x() + col * cs - ps), static_cast<int>(o.y() + row * cs - ps));
    const int dx = r.x() - s.x();
    const int dy = r.y() - s.y();
    // The piece snaps when it is within about half a petal of a grid place in both directions.
    // With a cell of 30, a petal of 4 and the origin at 0, x = 57 is nearest to column 2 at 56 and
    // snaps there, while x = 58 is 2 off and stays.
    if (-h <= dx && dx < ps - h && -h <= dy && dy < ps - h)
        r = s;
    FPuzzle.CheckSolved();
    return r;
}

void TPiece::MoveTo(QPoint p)
{
    const QPoint r = AdjustPosition(p);
    SetBounds(r.x(), r.y(), Width(), Height());
    FPuzzle.Changed();
    if (Parent() && Parent() == FPuzzle.FBoard)
        FPuzzle.CheckSolved(); // may free this piece: nothing after this line
}

void TPiece::MoveBy(QPoint d)
{
    MoveTo(QPoint(Left() + d.x(), Top() + d.y()));
}

QPoint TPiece::RandomPosition() const
{
    return RandomPosition(*Parent());
}

QPoint TPiece::RandomPosition(const TWinControl& panel) const
{
    const int cs = FPuzzle.CellSize();
    const int ps = FPuzzle.PetalSize();
    // Random places the core inside the panel; taking off the petal turns that into the control's
    // corner. Drawing y before x fixes which place a given random sequence leads to.
    const int y = Random(panel.ClientHeight() - cs) - ps;
    const int x = Random(panel.ClientWidth() - cs) - ps;
    return QPoint(x, y);
}

bool TPiece::IsInPlace() const
{
    const int cs = FPuzzle.CellSize();
    const int ps = FPuzzle.PetalSize();
    const QPoint o = FPuzzle.FOrigin;
    // An exact comparison is enough, because snapping puts pieces on these very coordinates.
    return FOrientation == 0 && Parent() && Parent() == FPuzzle.FBoard
        && Left() == FCol * cs - ps + o.x() && Top() == FRow * cs - ps + o.y();
}

void TPiece::SetParent(TWinControl* parent)
{
    // Setting the same parent again must not scatter the piece, since a real change gives it a
    // random position below.
    if (parent == Parent())
        return;
    TGraphicControl::SetParent(parent);
    if (Parent()) {
        BringToFront();
        MoveTo(RandomPosition());
    }
}

void TPiece::PieceDragOver(TObject*, TObject* source, int x, int y, TDragState state, bool& accept)
{
    TWinControl* parent = Parent();
    if (!parent || !parent->OnDragOver)
        return;
    // Pieces cover the panel, so a drag over one is handed to the panel's handler in the panel's
    // coordinates. Without such a handler, accept stays as the caller set it.
    const QPoint p = parent->ScreenToClient(ClientToScreen(QPoint(x, y)));
    parent->OnDragOver(parent, source, p.x(), p.y(), state, accept);
}

void TPiece::PieceDragDrop(TObject*, TObject* source, int x, int y)
{
    TWinControl* parent = Parent();
    if (!parent || !parent->OnDragDrop)
        return;
    const QPoint p = parent->ScreenToClient(ClientToScreen(QPoint(x, y)));
    parent->OnDragDrop(parent, source, p.x(), p.y());
}

// ------------------------------------------------------------------------------- mouse input

bool TPiece::InCore(QPoint p) const
{
    const int ps = FPuzzle.PetalSize();
    const int cs = FPuzzle.CellSize();
    // The far edges are excluded, so the cores of neighbouring pieces never claim the same pixel.
    return ps <= p.x() && p.x() < ps + cs && ps <= p.y() && p.y() < ps + cs;
}

TPiece* TPiece::PieceBelow(QPoint screen) const
{
    TWinControl* parent = Parent();
    if (!parent)
        return nullptr;
    const auto& controls = parent->GraphicControls();
    bool below = false;
    // Walks the list from its end, skipping everything up to this piece. A control that is not a
    // piece ends the search, so a press does not reach through it.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (!below) {
            below = *it == this;
            continue;
        }
        auto* piece = dynamic_cast<TPiece*>(*it);
        if (!piece)
            return nullptr;
        if (piece->InCore(piece->ScreenToClient(screen)))
            return piece;
    }
    return nullptr;
}

void TPiece::DrawDragFrame(QPoint p)
{
    TWinControl* parent = Parent();
    if (!parent)
        return;
    // The frame shows where the core would land, clamped and snapped. Callers draw it a second
    // time at the same position to remove it, so FFramePos may change only after the old frame has
    // been drawn again.
    const QPoint at = AdjustPosition(p);
    const int ps = FPuzzle.PetalSize();
    const int cs = FPuzzle.CellSize();
    parent->DrawFocusRect(QRect(at.x() + ps, at.y() + ps, cs, cs));
}

void TPiece::WndProc(TMouseMessage& message)
{
    Dispatch(message);
    if (message.Msg != TMouseMessage::LButtonDown || InCore(QPoint(message.XPos, message.YPos)))
        return;
    // A press on the transparent margin belongs to the piece whose core lies below it.
    const QPoint screen = ClientToScreen(QPoint(message.XPos, message.YPos));
    TPiece* below = PieceBelow(screen);
    if (!below)
        return;
    const QPoint local = below->ScreenToClient(screen);
    // The copy carries the other piece's coordinates. It goes to Dispatch instead of WndProc, as
    // the point already lies in that piece's core and needs no further passing on.
    TMouseMessage passed = message;
    passed.XPos = static_cast<short>(local.x());
    passed.YPos = static_cast<short>(local.y());
    below->Dispatch(passed);
}

void TPiece::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (FSkipMouseDown) {
        FSkipMouseDown = false;
        return;
    }
    if (shift & ssShift) {
        if (button == TMouseButton::mbLeft)
            Turn(false);
        else if (button == TMouseButton::mbRight)
            Turn(true);
        return;
    }
    if (button != TMouseButton::mbLeft || FDragging || !InCore(QPoint(x, y)))
        return;
    BringToFront();
    // Repaints at once, before the frame is drawn; a repaint still pending would wipe the frame,
    // and the next call meant to remove it would leave one behind.
    Update();
    FDragging = true;
    FGrabPoint = QPoint(x, y);
    FFramePos = QPoint(Left(), Top());
    DrawDragFrame(FFramePos);
}

void TPiece::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (InCore(QPoint(x, y))) {
        Cursor = crHandPiece;
        Hint = FPuzzle.FPieceHint;
    } else {
        Cursor = crDefault;
        Hint.clear();
    }
    if (!FDragging)
        return;
    DrawDragFrame(FFramePos);
    // The piece itself stays put during the drag, so the offset is always measured from the grab
    // point: with Left() at 100, grabbed at x = 10 and the pointer at 35, the frame stands at 125.
    FFramePos = QPoint(Left() + x - FGrabPoint.x(), Top() + y - FGrabPoint.y());
    DrawDragFrame(FFramePos);
    TWinControl* other = Parent() == FBoard ? FBox : FBoard;
    if (!other)
        return;
    const QPoint q = other->ScreenToClient(ClientToScreen(QPoint(x, y)));
    if (other->ClientRect().contains(q)) {
        // The frame drag ends before the toolkit's drag begins, so that a later MouseUp does not
        // move the piece as well.
        FDragging = false;
        SetMouseCapture(false);
        DrawDragFrame(FFramePos);
        BeginDrag(true);
    }
}

void TPiece::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !FDragging)
        return;
    DrawDragFrame(FFramePos);
    FDragging = false;
    MoveBy(QPoint(x - FGrabPoint.x(), y - FGrabPoint.y())); // may free this piece: nothing after this line
}

void TPiece::DblClick()
{
    SetMouseCapture(false);
    FDragging = false;
    // Makes the next MouseDown return early, so the second press of the double click starts no
    // drag. It is set before Turn, which may free this piece.
    FSkipMouseDown = true;
    Turn(true);
}

void TPiece::WMLButtonDblClk(TMouseMessage& message)
{
    // A double click on the margin is dropped, so it does not turn the piece.
    if (InCore(QPoint(message.XPos, message.YPos)))
        TGraphicControl::WMLButtonDblClk(message);
}

void TPiece::WMRButtonDblClk(TMouseMessage& message)
{
    if (InCore(QPoint(message.XPos, message.YPos)))
        TGraphicControl::WMRButtonDblClk(message);
}
