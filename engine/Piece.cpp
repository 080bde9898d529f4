#include "engine/Piece.h"

#include "engine/Petals.h"
#include "engine/PuzzleList.h"
#include "toolkit/Errors.h"
#include "toolkit/Random.h"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Releases a piece's masks however a paint ends.
struct MaskRelease {
    TPiece& piece;
    ~MaskRelease() { piece.FreeMasks(); }
};

} // namespace

TPiece::TPiece(QObject* owner)
    : TGraphicControl(owner)
{
    const int side = PuzzleList->CellSize() + 2 * PuzzleList->PetalSize();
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
    SetOrientation(static_cast<std::uint8_t>(clockwise ? (FOrientation + 1) % 4 : (FOrientation + 3) % 4));
}

void TPiece::SetOrientation(std::uint8_t orientation)
{
    if (orientation == FOrientation)
        return;
    if (orientation > 3)
        Abort();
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
    BuildMask();
    {
        MaskRelease release {*this};
        BuildImage();
    }
    Invalidate();
    PuzzleList->Changed();
    if (Parent() == FBoard)
        PuzzleList->CheckSolved(); // may free this piece: nothing after this line
}

void TPiece::BuildMask()
{
    FreeMasks();
    const int p = PuzzleList->PetalSize();
    const int c = PuzzleList->CellSize();
    const int w = c + 2 * p;
    FMask.SetSize(w, w, qRgb(255, 255, 255));
    FMask.FillRect(QRect(p, p, c, c), qRgb(0, 0, 0));
    const int m = 0;
    const Rop tabMode = PetalCopyModes[m];
    const Rop socketMode = PetalCopyModes[1 - m];
    struct Placement {
        std::uint8_t side;
        QPoint tabAt;
        int socketSide;
        QPoint socketAt;
    };
    const Placement placements[] = {
        {3, {0, p}, 1, {p, p}},
        {0, {p, 0}, 2, {p, p}},
        {1, {c + p, p}, 3, {c, p}},
        {2, {p, c + p}, 0, {p, c}},
    };
    for (const Placement& at : placements) {
        const int id = SidePetal(at.side);
        if (id > 0)
            Draw(FMask, at.tabAt.x(), at.tabAt.y(), *Petals->Shape(id, at.side), tabMode);
        else if (id < 0)
            Draw(FMask, at.socketAt.x(), at.socketAt.y(), *Petals->Shape(-id, at.socketSide), socketMode);
    }
    FMaskInverse.SetSize(w, w);
    Draw(FMaskInverse, 0, 0, FMask, NOTSRCCOPY);
}

void TPiece::FreeMasks()
{
    FMask.FreeImage();
    FMaskInverse.FreeImage();
}

void TPiece::BuildImage()
{
    if (!FPicture)
        return;
    FreeImage();
    const int p = PuzzleList->PetalSize();
    const int c = PuzzleList->CellSize();
    const int w = c + 2 * p;
    FImage.SetSize(w, w, qRgb(0, 0, 0));
    Draw(FImage, 0, 0, *FPicture, QRect(GridIndex(1) * c - p, GridIndex(0) * c - p, w, w), SRCCOPY);
    RotateBitmap(FImage, FOrientation);
    Draw(FImage, 0, 0, FMaskInverse, SRCAND);
    MakeSprite();
}

void TPiece::FreeImage()
{
    FImage.FreeImage();
    sprite_ = QImage();
}

void TPiece::MakeSprite()
{
    sprite_ = QImage();
    if (FImage.Empty() || FMaskInverse.Width() != FImage.Width() || FMaskInverse.Height() != FImage.Height())
        return;
    const int w = FImage.Width();
    const int h = FImage.Height();
    sprite_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    // The outline with a one-pixel border of "outside" around it, so neighbours need no bounds checks.
    const int pw = w + 2;
    std::vector<unsigned char> inside(static_cast<std::size_t>(pw * (h + 2)), 0);
    const QImage& mask = FMaskInverse.Image();
    const uchar* maskBits = mask.constBits();
    const qsizetype maskLine = mask.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(maskBits + y * maskLine);
        unsigned char* out = &inside[static_cast<std::size_t>((y + 1) * pw + 1)];
        for (int x = 0; x < w; ++x)
            out[x] = (row[x] & 0x00FFFFFFu) != 0;
    }
    const uchar* imageBits = FImage.Image().constBits();
    const qsizetype imageLine = FImage.Image().bytesPerLine();
    uchar* spriteBits = sprite_.bits();
    const qsizetype spriteLine = sprite_.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        const auto* image = reinterpret_cast<const quint32*>(imageBits + y * imageLine);
        auto* out = reinterpret_cast<quint32*>(spriteBits + y * spriteLine);
        const unsigned char* here = &inside[static_cast<std::size_t>((y + 1) * pw + 1)];
        const unsigned char* upLeft = here - pw - 1;
        const unsigned char* downRight = here + pw + 1;
        for (int x = 0; x < w; ++x) {
            if (here[x])
                out[x] = image[x] | 0xFF000000u;
            else if (upLeft[x])
                out[x] = 0xFF000000u; // the shadow below and right of the outline
            else if (downRight[x])
                out[x] = 0xFFFFFFFFu; // the light above and left of it
            else
                out[x] = 0;
        }
    }
}

void TPiece::Paint(QPainter& canvas)
{
    if (!sprite_.isNull()) {
        canvas.drawImage(0, 0, sprite_);
        return;
    }
    BuildMask();
    MaskRelease release {*this};
    Draw(canvas, -1, -1, FMaskInverse, SRCPAINT);
    Draw(canvas, 0, 0, FMask, SRCAND);
    Draw(canvas, 1, 1, FMask, SRCAND);
    Draw(canvas, 0, 0, FImage, SRCINVERT);
}

// ---------------------------------------------------------------------------------- placement

QPoint TPiece::AdjustPosition(QPoint p)
{
    QPoint r = p;
    TWinControl* parent = Parent();
    if (!parent)
        return r;
    const int ps = PuzzleList->PetalSize();
    const int cs = PuzzleList->CellSize();
    const QRect cr = parent->ClientRect();
    const int crRight = cr.left() + cr.width();
    const int crBottom = cr.top() + cr.height();
    if (r.x() < cr.left() - ps)
        r.setX(cr.left() - ps);
    else if (r.x() > crRight - Width() + ps)
        r.setX(crRight - Width() + ps);
    if (r.y() < cr.top() - ps)
        r.setY(cr.top() - ps);
    else if (r.y() > crBottom - Height() + ps)
        r.setY(crBottom - Height() + ps);
    if (parent != PuzzleList->FBoard)
        return r;
    const QPoint o = PuzzleList->FOrigin;
    // Rounding half to even, as the default floating-point rounding mode does.
    const long col = std::lrint(static_cast<double>(r.x() + ps - o.x()) / cs);
    const long row = std::lrint(static_cast<double>(r.y() + ps - o.y()) / cs);
    const int h = static_cast<int>(std::lrint(ps * 0.5));
    const QPoint s(static_cast<int>(o.x() + col * cs - ps), static_cast<int>(o.y() + row * cs - ps));
    const int dx = r.x() - s.x();
    const int dy = r.y() - s.y();
    if (-h <= dx && dx < ps - h && -h <= dy && dy < ps - h)
        r = s;
    PuzzleList->CheckSolved();
    return r;
}

void TPiece::MoveTo(QPoint p)
{
    const QPoint r = AdjustPosition(p);
    SetBounds(r.x(), r.y(), Width(), Height());
    PuzzleList->Changed();
    if (Parent() && Parent() == PuzzleList->FBoard)
        PuzzleList->CheckSolved(); // may free this piece: nothing after this line
}

void TPiece::MoveBy(QPoint d)
{
    MoveTo(QPoint(Left() + d.x(), Top() + d.y()));
}

QPoint TPiece::RandomPosition() const
{
    const int cs = PuzzleList->CellSize();
    const int ps = PuzzleList->PetalSize();
    TWinControl* parent = Parent();
    const int y = Random(parent->ClientHeight() - cs) - ps;
    const int x = Random(parent->ClientWidth() - cs) - ps;
    return QPoint(x, y);
}

bool TPiece::IsInPlace() const
{
    const int cs = PuzzleList->CellSize();
    const int ps = PuzzleList->PetalSize();
    const QPoint o = PuzzleList->FOrigin;
    return FOrientation == 0 && Parent() && Parent() == PuzzleList->FBoard
        && Left() == FCol * cs - ps + o.x() && Top() == FRow * cs - ps + o.y();
}

void TPiece::SetParent(TWinControl* parent)
{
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
    const int ps = PuzzleList->PetalSize();
    const int cs = PuzzleList->CellSize();
    return ps <= p.x() && p.x() < ps + cs && ps <= p.y() && p.y() < ps + cs;
}

TPiece* TPiece::PieceBelow(QPoint screen) const
{
    TWinControl* parent = Parent();
    if (!parent)
        return nullptr;
    const auto& controls = parent->GraphicControls();
    bool below = false;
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
    const QPoint at = AdjustPosition(p);
    const int ps = PuzzleList->PetalSize();
    const int cs = PuzzleList->CellSize();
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
        Hint = PuzzleList->FPieceHint;
    } else {
        Cursor = crDefault;
        Hint.clear();
    }
    if (!FDragging)
        return;
    DrawDragFrame(FFramePos);
    FFramePos = QPoint(Left() + x - FGrabPoint.x(), Top() + y - FGrabPoint.y());
    DrawDragFrame(FFramePos);
    TWinControl* other = Parent() == FBoard ? FBox : FBoard;
    if (!other)
        return;
    const QPoint q = other->ScreenToClient(ClientToScreen(QPoint(x, y)));
    if (other->ClientRect().contains(q)) {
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
    FSkipMouseDown = true;
    Turn(true);
}

void TPiece::WMLButtonDblClk(TMouseMessage& message)
{
    if (InCore(QPoint(message.XPos, message.YPos)))
        TGraphicControl::WMLButtonDblClk(message);
}

void TPiece::WMRButtonDblClk(TMouseMessage& message)
{
    if (InCore(QPoint(message.XPos, message.YPos)))
        TGraphicControl::WMRButtonDblClk(message);
}
