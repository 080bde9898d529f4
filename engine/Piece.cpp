#include "engine/Piece.h"

#include "engine/Petals.h"
#include "engine/PuzzleGrid.h"
#include "toolkit/Errors.h"
#include "toolkit/Random.h"
#include "toolkit/WinControl.h"

#include <QPainter>

#include <algorithm>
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

TPiece::TPiece(TPuzzleGrid& puzzle, QObject* owner)
    : TGraphicControl(owner)
    , FPuzzle(puzzle)
{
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
    BuildImage();
    Invalidate();
    FPuzzle.Changed();
    if (Parent() == FBoard)
        FPuzzle.CheckSolved(); // may free this piece: nothing after this line
}

namespace {

// Where a side's strip lies in a piece and which strip it is: a tab (id > 0) copies its own side's
// strip into the margin band, a socket (id < 0) copies the opposite side's strip inverted into the
// core band along that side.
struct TStripPlacement {
    std::uint8_t side;
    QPoint tabAt;
    std::uint8_t socketSide;
    QPoint socketAt;
};

// The sides in the order they are drawn: left, top, right, bottom. Bands overlap only in the
// core's corner squares, where both strips hold ground, so the order does not change the result.
std::array<TStripPlacement, 4> StripPlacements(int p, int c)
{
    return {{
        {3, {0, p}, 1, {p, p}},
        {0, {p, 0}, 2, {p, p}},
        {1, {c + p, p}, 3, {c, p}},
        {2, {p, c + p}, 0, {p, c}},
    }};
}

// An outline byte (0x00 inside, 0xFF outside) widened with its sign to a 32-bit mask.
inline std::uint32_t Widen(std::uint8_t b)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(b)));
}

// An outline is a square of masks, one per pixel, no bits set inside and all bits set outside: bytes
// for FMask (black inside, white outside), 32-bit words for building the image, where they mask
// whole pixels.

// Copies a monochrome strip into a w x w outline at (x, y), inverted for a socket, clipped to it.
template <class T>
void CopyStrip(T* outline, qsizetype stride, int w, int x, int y, const TBitmap& strip, bool invert)
{
    const QImage& image = strip.Image();
    const int x0 = std::max(0, x), x1 = std::min(w, x + strip.Width());
    const int y0 = std::max(0, y), y1 = std::min(w, y + strip.Height());
    const T flip = invert ? static_cast<T>(~T(0)) : T(0);
    // Rows found from the first one: constScanLine costs a call each.
    const std::uint8_t* const first = image.constBits() + (x0 - x);
    const qsizetype line = image.bytesPerLine();
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* from = first + (row - y) * line;
        T* to = outline + row * stride + x0;
        const int n = x1 - x0;
        int i = 0;
        if constexpr (sizeof(T) == 4) {
            // Eight bytes widened at once: the compiler widens a vector with a few unpacks.
            using TEightBytes = std::int8_t __attribute__((vector_size(8)));
            using TEightMasks = std::int32_t __attribute__((vector_size(32)));
            for (; i + 8 <= n; i += 8) {
                TEightBytes bytes;
                std::memcpy(&bytes, from + i, sizeof bytes);
                const TEightMasks masks = __builtin_convertvector(bytes, TEightMasks) ^ static_cast<std::int32_t>(flip);
                std::memcpy(to + i, &masks, sizeof masks);
            }
        }
        for (; i < n; ++i)
            to[i] = static_cast<T>(Widen(from[i])) ^ flip;
    }
}

// The outline of a piece from its petal ids, w x w at `outline` with rows `stride` masks apart. It
// is drawn from the petal set's side strips, which all pieces share: the core square, plus the
// petals of its tabs, minus the petals of its sockets.
// When `gapsOutside`, the masks between one row's end and the next row's start are "outside" too
// (a frame around the outline), so the fill may run over them.
template <class T>
void DrawOutline(const TPiece& piece, T* outline, qsizetype stride, bool gapsOutside)
{
    const int p = piece.FPuzzle.PetalSize();
    const int c = piece.FPuzzle.CellSize();
    const int w = c + 2 * p;
    // Both fills are byte patterns (all bits set, none set), which memset writes far faster than
    // a loop over masks.
    if (gapsOutside) {
        std::memset(outline, 0xFF, static_cast<std::size_t>((w - 1) * stride + w) * sizeof(T));
    } else {
        for (int y = 0; y < w; ++y)
            std::memset(outline + y * stride, 0xFF, static_cast<std::size_t>(w) * sizeof(T));
    }
    for (int y = p; y < p + c; ++y)
        std::memset(outline + y * stride + p, 0, static_cast<std::size_t>(c) * sizeof(T));
    // Tabs take their copy mode from PetalCopyModes[m], sockets from PetalCopyModes[1 - m]; on
    // this platform m = 0, so tabs copy their strip as it is and sockets copy theirs inverted.
    const int m = 0;
    const bool invertTabs = PetalCopyModes[m] == NOTSRCCOPY;
    const bool invertSockets = PetalCopyModes[1 - m] == NOTSRCCOPY;
    for (const TStripPlacement& at : StripPlacements(p, c)) {
        const int id = piece.SidePetal(at.side);
        if (id > 0)
            CopyStrip(outline, stride, w, at.tabAt.x(), at.tabAt.y(), *Petals->Shape(id, at.side), invertTabs);
        else if (id < 0)
            CopyStrip(outline, stride, w, at.socketAt.x(), at.socketAt.y(), *Petals->Shape(-id, at.socketSide),
                      invertSockets);
    }
}

// Where the pixels of a turned piece come from: turned clockwise by 1, 2 or 3 quarters, image pixel
// (x, y) shows pixel (y, w-1-x), (w-1-x, w-1-y) or (w-1-y, x) of the unturned square; in general
// `first` + y * `down` + x * `right`.
struct TSourceWalk {
    QPoint first;
    QPoint down;
    QPoint right;
};

TSourceWalk WalkFor(int quarters, int w)
{
    const int last = w - 1;
    switch (quarters) {
    case 1: return {{0, last}, {1, 0}, {0, -1}};
    case 2: return {{last, last}, {0, -1}, {-1, 0}};
    case 3: return {{last, 0}, {-1, 0}, {0, 1}};
    default: return {{0, 0}, {0, 1}, {1, 0}};
    }
}

// Four pixels at once, as four 32-bit lanes (the vector extensions of GCC and Clang): the compiler
// does not vectorise the row below by itself at the optimisation level we build with.
using TFourPixels = std::uint32_t __attribute__((vector_size(16)));

// A pixel as the player sees it (or four), from the picture pixel and the outline masks (all bits
// set outside) at the pixel, above-left of it and below-right of it: the picture inside the
// outline; outside it, a black line where the outline lies one pixel up and left, else a white
// line where it lies one pixel down and right; transparent elsewhere. Written without branches.
template <class T>
inline T ShownPixel(T picture, T outside, T upLeftOutside, T downRightOutside)
{
    const T shadow = ~upLeftOutside & 0xFF000000u;
    const T light = ~downRightOutside & upLeftOutside;
    return ((picture | 0xFF000000u) & ~outside) | ((shadow | light) & outside);
}

// One row of a piece's image from the row of picture pixels it shows and the outline rows at, above
// and below it, each shifted as ShownPixel needs.
void ShowRow(std::uint32_t* out, const std::uint32_t* picture, const std::uint32_t* here, const std::uint32_t* upLeft,
             const std::uint32_t* downRight, int w)
{
    // Unaligned loads and stores of four pixels go through memcpy, which compiles to single moves.
    auto four = [](const std::uint32_t* from) {
        TFourPixels v;
        std::memcpy(&v, from, sizeof v);
        return v;
    };
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const TFourPixels shown = ShownPixel(four(picture + x), four(here + x), four(upLeft + x), four(downRight + x));
        std::memcpy(out + x, &shown, sizeof shown);
    }
    for (; x < w; ++x)
        out[x] = ShownPixel(picture[x], here[x], upLeft[x], downRight[x]);
}

inline TFourPixels LoadFour(const std::uint32_t* from)
{
    TFourPixels v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline void StoreFour(std::uint32_t* to, TFourPixels v)
{
    std::memcpy(to, &v, sizeof v);
}

// The pixels a turned piece shows, row after row into `to` (rows `w` apart): pixel (x, y) comes from
// first[y * down + x * right]. A half turn reverses rows; a quarter turn reads the picture's columns,
// which it does in tiles of 4 x 4 pixels, four pieces of column loaded at once and transposed in
// registers, rather than one pixel at a time.
void TurnSquare(std::uint32_t* to, const std::uint32_t* first, qsizetype down, qsizetype right, int w)
{
    if (right == 1 || right == -1) {
        for (int y = 0; y < w; ++y) {
            const std::uint32_t* from = first + y * down;
            std::uint32_t* row = to + y * w;
            int x = 0;
            if (right == -1) {
                for (; x + 4 <= w; x += 4) {
                    const TFourPixels v = LoadFour(from - x - 3);
                    StoreFour(row + x, __builtin_shufflevector(v, v, 3, 2, 1, 0));
                }
            }
            for (; x < w; ++x)
                row[x] = from[x * right];
        }
        return;
    }
    // Here `down` is one pixel either way and `right` a picture row either way. The tiles go along
    // the picture's rows, so that the reads stream through four rows at a time.
    const int tiled = w - w % 4;
    for (int x0 = 0; x0 < tiled; x0 += 4) {
        const std::uint32_t* column = first + x0 * right;
        for (int y0 = 0; y0 < tiled; y0 += 4) {
            // Lane j of a load holds row y0 + j when `down` is 1, row y0 + 3 - j when it is -1.
            const std::uint32_t* at = column + (down > 0 ? y0 : -(y0 + 3));
            const TFourPixels a = LoadFour(at);
            const TFourPixels b = LoadFour(at + right);
            const TFourPixels c = LoadFour(at + 2 * right);
            const TFourPixels d = LoadFour(at + 3 * right);
            const TFourPixels abLow = __builtin_shufflevector(a, b, 0, 4, 1, 5);
            const TFourPixels abHigh = __builtin_shufflevector(a, b, 2, 6, 3, 7);
            const TFourPixels cdLow = __builtin_shufflevector(c, d, 0, 4, 1, 5);
            const TFourPixels cdHigh = __builtin_shufflevector(c, d, 2, 6, 3, 7);
            std::uint32_t* out = to + y0 * w + x0;
            const qsizetype next = down > 0 ? w : -w;
            if (down < 0)
                out += 3 * w;
            StoreFour(out, __builtin_shufflevector(abLow, cdLow, 0, 1, 4, 5));
            StoreFour(out + next, __builtin_shufflevector(abLow, cdLow, 2, 3, 6, 7));
            StoreFour(out + 2 * next, __builtin_shufflevector(abHigh, cdHigh, 0, 1, 4, 5));
            StoreFour(out + 3 * next, __builtin_shufflevector(abHigh, cdHigh, 2, 3, 6, 7));
        }
        for (int y = tiled; y < w; ++y)
            for (int x = x0; x < x0 + 4; ++x)
                to[y * w + x] = first[y * down + x * right];
    }
    for (int y = 0; y < w; ++y)
        for (int x = tiled; x < w; ++x)
            to[y * w + x] = first[y * down + x * right];
}

// What building an image needs besides the image: the outline, with a one-pixel frame of "outside"
// around it so that the lines need no bounds checks, and the square of picture pixels a turned
// piece shows, turned. Pieces are built one at a time on the GUI thread, so one set serves them all.
struct TBuildBuffers {
    std::vector<std::uint32_t> outline;
    std::vector<std::uint32_t> turned;
};

TBuildBuffers& BuildBuffers()
{
    static TBuildBuffers buffers;
    return buffers;
}

} // namespace

void TPiece::BuildMask()
{
    FreeMasks();
    const int w = FPuzzle.CellSize() + 2 * FPuzzle.PetalSize();
    FMask.SetSize(w, w);
    DrawOutline(*this, FMask.Image().bits(), FMask.Image().bytesPerLine(), false);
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
    if (FOrientation > 3)
        Abort(); // only a damaged saved game brings one; the turn refuses it
    const int p = FPuzzle.PetalSize();
    const int c = FPuzzle.CellSize();
    const int w = c + 2 * p;
    const qsizetype framed = w + 2;
    TBuildBuffers& buffers = BuildBuffers();
    // The frame stays "outside" from one piece to the next: DrawOutline writes nothing else there.
    if (buffers.outline.size() != static_cast<std::size_t>(framed * framed))
        buffers.outline.assign(static_cast<std::size_t>(framed * framed), ~0u);
    buffers.turned.resize(static_cast<std::size_t>(w * w));
    std::uint32_t* inner = buffers.outline.data() + framed + 1;
    DrawOutline(*this, inner, framed, true);

    // The piece's home square, margins included, in the picture. A picture that is not plain
    // 32-bit colour (never the game's own) is first copied into a colour square.
    QRect square(GridIndex(1) * c - p, GridIndex(0) * c - p, w, w);
    TBitmap converted;
    const TBitmap* source = FPicture;
    if (FPicture->Monochrome() || FPicture->Transparent()) {
        converted = TBitmap::Colour(w, w);
        Draw(converted, 0, 0, *FPicture, square, SRCCOPY);
        source = &converted;
        square.moveTo(0, 0);
    }
    const QImage& picture = source->Image();
    const auto* bits = reinterpret_cast<const std::uint32_t*>(picture.constBits());
    const qsizetype line = picture.bytesPerLine() / 4;
    const int pictureWidth = picture.width();
    const int pictureHeight = picture.height();
    // A square at the picture's border reaches past it; what lies there shows black, as in a copy
    // clipped to the picture.
    const bool whole = picture.rect().contains(square);
    const TSourceWalk walk = WalkFor(FOrientation, w);
    const qsizetype step = walk.right.y() * line + walk.right.x();
    if (whole && step != 1) {
        const QPoint first = square.topLeft() + walk.first;
        TurnSquare(buffers.turned.data(), bits + first.y() * line + first.x(), walk.down.y() * line + walk.down.x(),
                   step, w);
    }

    FImage.SetTransparentSize(w, w);
    QImage& image = FImage.Image();
    // Rows found from the first one: scanLine would check for sharing on each.
    auto* const imageBits = reinterpret_cast<std::uint32_t*>(image.bits());
    const qsizetype imageLine = image.bytesPerLine() / 4;
    for (int y = 0; y < w; ++y) {
        const QPoint start = square.topLeft() + walk.first + y * walk.down;
        std::uint32_t* gathered = buffers.turned.data() + y * w;
        const std::uint32_t* shown = gathered;
        if (whole && step == 1) {
            shown = bits + start.y() * line + start.x(); // an unturned row lies in the picture as it is
        } else if (!whole) {
            for (int x = 0; x < w; ++x) {
                const QPoint at = start + x * walk.right;
                const bool inPicture = at.x() >= 0 && at.y() >= 0 && at.x() < pictureWidth && at.y() < pictureHeight;
                gathered[x] = inPicture ? bits[at.y() * line + at.x()] : 0u;
            }
        }
        const std::uint32_t* here = inner + y * framed;
        ShowRow(imageBits + y * imageLine, shown, here, here - framed - 1, here + framed + 1, w);
    }
}

void TPiece::FreeImage()
{
    FImage.FreeImage();
}

void TPiece::Paint(QPainter& canvas)
{
    if (!FImage.Empty()) {
        canvas.drawImage(0, 0, FImage.Image());
        return;
    }
    // A piece without a picture shows its outline raised and filled black.
    BuildMask();
    MaskRelease release {*this};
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
    painter.drawImage(area.topLeft(), FImage.Image(), area.translated(-Left(), -Top()));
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
    const int cs = FPuzzle.CellSize();
    const int ps = FPuzzle.PetalSize();
    TWinControl* parent = Parent();
    const int y = Random(parent->ClientHeight() - cs) - ps;
    const int x = Random(parent->ClientWidth() - cs) - ps;
    return QPoint(x, y);
}

bool TPiece::IsInPlace() const
{
    const int cs = FPuzzle.CellSize();
    const int ps = FPuzzle.PetalSize();
    const QPoint o = FPuzzle.FOrigin;
    return FOrientation == 0 && Parent() && Parent() == FPuzzle.FBoard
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
    const int ps = FPuzzle.PetalSize();
    const int cs = FPuzzle.CellSize();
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
        Hint = FPuzzle.FPieceHint;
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
