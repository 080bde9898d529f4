#include "engine/PieceRenderer.h"

#include "engine/Petals.h"
#include "engine/Piece.h"
#include "engine/PuzzleGrid.h"
#include "toolkit/Errors.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

// Tabs take their copy mode from PetalCopyModes[m], sockets from PetalCopyModes[1 - m]; on this
// platform m = 0, so tabs copy their strip as it is and sockets copy theirs inverted.
constexpr int CopyModeIndex = 0;
constexpr bool InvertTabs = PetalCopyModes[CopyModeIndex] == NOTSRCCOPY;
constexpr bool InvertSockets = PetalCopyModes[1 - CopyModeIndex] == NOTSRCCOPY;

// One side's strip as it lands in a piece's outline, clipped to the piece: `rows` rows from row
// `top`, each `width` masks from column `left`; `first` points at the first mask copied and rows
// of the strip lie `stride` masks apart.
struct TPlacedStrip {
    int left;
    int top;
    int width;
    int rows;
    const std::uint32_t* first;
    qsizetype stride;
};

// The strips of a piece's outline in the order they are drawn, clipped to its w x w square; the
// count of them. Straight edges have none.
int PlaceStrips(const TPiece& piece, int p, int c, std::array<TPlacedStrip, 4>& placed)
{
    const int w = c + 2 * p;
    int count = 0;
    for (const TStripPlacement& at : StripPlacements(p, c)) {
        const int id = piece.SidePetal(at.side);
        if (id == 0)
            continue;
        const bool tab = id > 0;
        const std::uint8_t side = tab ? at.side : at.socketSide;
        const QPoint origin = tab ? at.tabAt : at.socketAt;
        const TBitmap* strip = Petals->Shape(tab ? id : -id, side);
        const std::uint32_t* masks = Petals->ShapeMasks(tab ? id : -id, side, tab ? InvertTabs : InvertSockets);
        const QRect area = QRect(origin, QSize(strip->Width(), strip->Height())).intersected(QRect(0, 0, w, w));
        if (area.isEmpty())
            continue;
        const QPoint skip = area.topLeft() - origin;
        placed[static_cast<std::size_t>(count++)] = {area.left(), area.top(), area.width(), area.height(),
                                                      masks + skip.y() * strip->Width() + skip.x(), strip->Width()};
    }
    return count;
}

// Four pixels at once, as four 32-bit lanes (the vector extensions of GCC and Clang): the compiler
// does not vectorise the loops below by itself at the optimisation level we build with.
using TFourPixels = std::uint32_t __attribute__((vector_size(16)));

// Unaligned loads and stores of vectors go through memcpy, which compiles to single moves.
inline TFourPixels LoadFour(const std::uint32_t* from)
{
    TFourPixels v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

// Eight masks or pixels at once: one instruction takes all eight where the processor has 256-bit
// vectors, two elsewhere.
using TEightPixels = std::uint32_t __attribute__((vector_size(32)));

// Copies `rows` rows of n masks (a band of a strip: a few dozen masks a row) from rows `fromLine`
// apart to rows `toLine` apart, eight at a time inline, the last eight of a row overlapping those
// before when n is not a multiple of eight: a call of memcpy a row costs more than the row itself.
// Built twice, for processors with 256-bit vectors and for any x86-64, and the one that fits is
// chosen when the program starts.
__attribute__((target_clones("avx2", "default"))) void CopyBand(std::uint32_t* to, qsizetype toLine,
                                                                const std::uint32_t* from, qsizetype fromLine,
                                                                int rows, int n)
{
    for (int y = 0; y < rows; ++y, to += toLine, from += fromLine) {
        if (n < 8) {
            std::copy_n(from, n, to);
            continue;
        }
        TEightPixels v;
        for (int i = 0; i < n - 8; i += 8) {
            std::memcpy(&v, from + i, sizeof v);
            std::memcpy(to + i, &v, sizeof v);
        }
        std::memcpy(&v, from + n - 8, sizeof v);
        std::memcpy(to + n - 8, &v, sizeof v);
    }
}

// The outline of a piece from its petal ids as 32-bit masks (no bits set inside, all set outside),
// framed by one mask "outside" all round so that what reads about a pixel needs no bounds checks:
// the core square, plus the petals of its tabs, minus the petals of its sockets. Pieces are built
// one at a time on the GUI thread, so one buffer serves them all. Between two pieces it holds the
// plain core square: a piece copies in its strips from the masks the petal set keeps ready, and
// the next one first copies the plain square back over just those bands.
class TOutlineBuffer {
public:
    // The outline of a piece, w x w (w = CellSize + 2 * PetalSize) with rows w + 2 masks apart;
    // valid until the next call.
    const std::uint32_t* Draw(const TPiece& piece)
    {
        const int p = piece.FPuzzle.PetalSize();
        const int c = piece.FPuzzle.CellSize();
        if (p != p_ || c != c_)
            Reset(p, c);
        std::array<TPlacedStrip, 4> strips;
        const int count = PlaceStrips(piece, p, c, strips); // fails before anything is written
        const qsizetype stride = c + 2 * p + 2;
        std::uint32_t* const inner = outline_.data() + stride + 1;
        const std::uint32_t* const plain = plain_.data() + stride + 1;
        // A band that the new piece covers with a strip of its own needs no plain square first.
        auto covered = [&](const TPlacedStrip& old) {
            for (int i = 0; i < count; ++i) {
                const TPlacedStrip& s = strips[static_cast<std::size_t>(i)];
                if (s.left == old.left && s.top == old.top && s.width == old.width && s.rows == old.rows)
                    return true;
            }
            return false;
        };
        for (int i = 0; i < drawnCount_; ++i) {
            const TPlacedStrip& s = drawn_[static_cast<std::size_t>(i)];
            if (!covered(s)) {
                const qsizetype at = s.top * stride + s.left;
                CopyBand(inner + at, stride, plain + at, stride, s.rows, s.width);
            }
        }
        for (int i = 0; i < count; ++i) {
            const TPlacedStrip& s = strips[static_cast<std::size_t>(i)];
            CopyBand(inner + s.top * stride + s.left, stride, s.first, s.stride, s.rows, s.width);
        }
        drawn_ = strips;
        drawnCount_ = count;
        return inner;
    }

private:
    // The plain core square, framed, for petals and cells of the given sizes.
    void Reset(int p, int c)
    {
        const int w = c + 2 * p;
        const qsizetype stride = w + 2;
        plain_.assign(static_cast<std::size_t>(stride * stride), ~0u);
        for (int y = p; y < p + c; ++y)
            std::fill_n(plain_.data() + (y + 1) * stride + 1 + p, c, 0u);
        outline_ = plain_;
        drawnCount_ = 0;
        p_ = p;
        c_ = c;
    }

    std::vector<std::uint32_t> plain_;
    std::vector<std::uint32_t> outline_;
    std::array<TPlacedStrip, 4> drawn_ {};
    int drawnCount_ = 0;
    int p_ = -1;
    int c_ = -1;
};

// The outline as bytes (0x00 inside, 0xFF outside), the pixels of FMask, drawn the same way from
// the side bitmaps themselves.
void DrawOutlineBytes(const TPiece& piece, std::uint8_t* outline, qsizetype stride)
{
    const int p = piece.FPuzzle.PetalSize();
    const int c = piece.FPuzzle.CellSize();
    const int w = c + 2 * p;
    for (int y = 0; y < w; ++y)
        std::memset(outline + y * stride, 0xFF, static_cast<std::size_t>(w));
    for (int y = p; y < p + c; ++y)
        std::memset(outline + y * stride + p, 0, static_cast<std::size_t>(c));
    for (const TStripPlacement& at : StripPlacements(p, c)) {
        const int id = piece.SidePetal(at.side);
        if (id == 0)
            continue;
        const bool tab = id > 0;
        const TBitmap& strip = *Petals->Shape(tab ? id : -id, tab ? at.side : at.socketSide);
        const QPoint origin = tab ? at.tabAt : at.socketAt;
        const std::uint8_t flip = (tab ? InvertTabs : InvertSockets) ? 0xFF : 0x00;
        const QRect area = QRect(origin, QSize(strip.Width(), strip.Height())).intersected(QRect(0, 0, w, w));
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const std::uint8_t* from = strip.Image().constScanLine(y - origin.y()) + (area.left() - origin.x());
            std::uint8_t* to = outline + y * stride + area.left();
            for (int x = 0; x < area.width(); ++x)
                to[x] = from[x] ^ flip;
        }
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

// Pixels as the player sees them (one, four or eight), from the picture pixels and the outline
// masks (all bits set outside) at the pixels, above-left of them and below-right of them: the
// picture inside the outline; outside it, a black line where the outline lies one pixel up and
// left, else a white line where it lies one pixel down and right; transparent elsewhere. Written
// without branches. Vectors go by reference: eight pixels are passed differently by the two builds
// of the functions below that use them.
template <class T>
inline void ShownPixels(T& shown, const T& picture, const T& outside, const T& upLeftOutside, const T& downRightOutside)
{
    const T shadow = ~upLeftOutside & 0xFF000000u;
    const T light = ~downRightOutside & upLeftOutside;
    shown = ((picture | 0xFF000000u) & ~outside) | ((shadow | light) & outside);
}

// The outline about a pixel of a piece's image: the outline at the pixel, and the outline at the
// places above-left and below-right of it, `upLeft` and `downRight` masks further on.
struct TOutlineAt {
    const std::uint32_t* here;
    qsizetype upLeft;
    qsizetype downRight;
    const std::uint32_t* UpLeft() const { return here + upLeft; }
    const std::uint32_t* DownRight() const { return here + downRight; }
    TOutlineAt Plus(qsizetype x) const { return {here + x, upLeft, downRight}; }
};

// The outline an image is made with: its rows `line` masks apart from `first`, each mask with the
// masks about it (TOutlineAt) at fixed distances. For an image of the piece's own size that is the
// framed outline itself, its neighbours one row and one mask away; for a sharper image, planes of
// their own beside it (see TDeviceOutline).
struct TOutline {
    const std::uint32_t* first;
    qsizetype line;
    qsizetype upLeft;
    qsizetype downRight;
    const std::uint32_t* Row(int y) const { return first + y * line; }
    TOutlineAt At(int x, int y) const { return {Row(y) + x, upLeft, downRight}; }

    // The framed outline of a piece (rows `framed` masks apart).
    static TOutline Framed(const std::uint32_t* inner, qsizetype framed)
    {
        return {inner, framed, -framed - 1, framed + 1};
    }
};

// A run of pixels of the image (four or eight, by the vector type) from as many picture pixels and
// the outline at the first of them. Loads and stores go through memcpy, which compiles to single
// moves.
template <class T>
inline void ShowRun(std::uint32_t* out, const T& picture, TOutlineAt at)
{
    T outside, upLeft, downRight, shown;
    std::memcpy(&outside, at.here, sizeof outside);
    std::memcpy(&upLeft, at.UpLeft(), sizeof upLeft);
    std::memcpy(&downRight, at.DownRight(), sizeof downRight);
    ShownPixels(shown, picture, outside, upLeft, downRight);
    std::memcpy(out, &shown, sizeof shown);
}

inline void ShowOne(std::uint32_t* out, std::uint32_t picture, TOutlineAt at)
{
    ShownPixels(*out, picture, *at.here, *at.UpLeft(), *at.DownRight());
}

// The image of a piece from the square of the picture it shows, pixel by pixel: image pixel (x, y)
// shows first[y * down + x * right]. For squares too small for the runs below.
void ShowEach(std::uint32_t* image, qsizetype imageLine, const TOutline& outline, const std::uint32_t* first,
              qsizetype down, qsizetype right, int w)
{
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
            ShowOne(image + y * imageLine + x, first[y * down + x * right], outline.At(x, y));
}

// The functions below are built twice, for processors with 256-bit vectors and for any x86-64, and
// the one that fits is chosen when the program starts. Where w is not a multiple of the run or
// tile, the last one overlaps the one before it: a pixel shown twice comes out the same both times.

// Eight pixels of an image row from the picture row that runs to the right from `picture` (to the
// left when `reversed`), x pixels along.
template <bool reversed>
[[gnu::always_inline]] inline void ShowRowRun(std::uint32_t* out, const std::uint32_t* picture, TOutlineAt at,
                                              qsizetype x)
{
    TEightPixels v;
    std::memcpy(&v, reversed ? picture - x - 7 : picture + x, sizeof v);
    if constexpr (reversed)
        v = __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0);
    ShowRun(out + x, v, at.Plus(x));
}

// Asks for the w pixels from `start` on to be fetched into the cache ahead of their use.
[[gnu::always_inline]] inline void PrefetchPixels(const std::uint32_t* start, int w)
{
    constexpr int pixelsPerCacheLine = 16;
    for (int x = 0; x < w; x += pixelsPerCacheLine)
        __builtin_prefetch(start + x);
    __builtin_prefetch(start + w - 1);
}

// Pieces are made one after another in the order of their home cells, each into the spare image
// the last game left at the top of the list. What the next piece will touch is asked for while one
// is made, a row's share with each image row made: the picture columns its square adds, a cell's
// width past this one, and its image, which the last game wrote long ago. A quarter-turned piece
// needs its whole square at once and writes four image rows by turns, which the processor does not
// fetch ahead by itself; asked for all at once, the same requests would hold up the piece in hand.
class TAhead {
public:
    TAhead(const std::uint32_t* bits, qsizetype line, const QRect& picture, const QRect& square, int cell)
        : pictureLine_(line)
    {
        const QRect next = QRect(square.right() + 1, square.top(), cell, square.height()).intersected(picture);
        if (next.isEmpty())
            return;
        pictureRow_ = bits + next.top() * line + next.left();
        pictureWidth_ = next.width();
        pictureRows_ = next.height();
    }

    // The next image, `rows` rows `rowBytes` apart; none when `bits` is null.
    void SetImage(const uchar* bits, int rows, qsizetype rowBytes)
    {
        if (!bits)
            return;
        imageRowBytes_ = rowBytes;
        const auto at = reinterpret_cast<std::uintptr_t>(bits);
        imageLine_ = reinterpret_cast<const char*>(at - at % CacheLine);
        imageRowEnd_ = reinterpret_cast<const char*>(bits);
        imageEnd_ = imageRowEnd_ + rows * rowBytes;
    }

    // Asks for the share of `rows` more rows of the piece in hand.
    [[gnu::always_inline]] inline void Rows(int rows)
    {
        for (; rows > 0; --rows) {
            if (pictureRows_ > 0) {
                PrefetchPixels(pictureRow_, pictureWidth_);
                pictureRow_ += pictureLine_;
                --pictureRows_;
            }
            imageRowEnd_ += imageRowBytes_;
            PrefetchImageTo(std::min(imageRowEnd_, imageEnd_));
        }
    }

    // Asks for whatever is left.
    void Rest()
    {
        Rows(pictureRows_);
        PrefetchImageTo(imageEnd_);
    }

private:
    static constexpr std::uintptr_t CacheLine = 64;

    [[gnu::always_inline]] inline void PrefetchImageTo(const char* end)
    {
        for (; imageLine_ < end; imageLine_ += CacheLine)
            __builtin_prefetch(imageLine_, 1);
    }

    const std::uint32_t* pictureRow_ = nullptr;
    qsizetype pictureLine_;
    int pictureWidth_ = 0;
    int pictureRows_ = 0;
    const char* imageLine_ = nullptr; // the next cache line to ask for
    const char* imageRowEnd_ = nullptr;
    const char* imageEnd_ = nullptr;
    qsizetype imageRowBytes_ = 0;
};

// A piece's square is read once, mostly from memory, a picture row at a time: the processor does
// not fetch the next rows in time by itself (nor at all when a half-turned piece reads its rows
// upwards), so each row asks for the one `ahead` of it. A half-turned row shows its picture row
// backwards; its runs go from the image row's end to its start, so that the picture is still read
// forwards through memory, which the processor does fetch ahead within a row.
template <bool reversed>
[[gnu::always_inline]] inline void ShowRowRuns(std::uint32_t* image, qsizetype imageLine, const TOutline outline,
                                               const std::uint32_t* first, qsizetype down, int w, TAhead& next)
{
    constexpr int ahead = 3;
    const qsizetype last = w - 8;
    for (int y = 0; y < w; ++y) {
        next.Rows(1);
        std::uint32_t* out = image + y * imageLine;
        const std::uint32_t* picture = first + y * down;
        if (y + ahead < w)
            PrefetchPixels(picture + ahead * down - (reversed ? w - 1 : 0), w);
        const TOutlineAt at = outline.At(0, y);
        if constexpr (reversed) {
            ShowRowRun<reversed>(out, picture, at, last);
            for (qsizetype x = ((last - 1) / 8) * 8; x >= 0; x -= 8)
                ShowRowRun<reversed>(out, picture, at, x);
        } else {
            for (qsizetype x = 0; x < last; x += 8)
                ShowRowRun<reversed>(out, picture, at, x);
            ShowRowRun<reversed>(out, picture, at, last);
        }
    }
}

// The image of an unturned or half-turned piece: image row y shows the picture row that starts at
// first + y * `down` and runs to the right (`reversed`: to the left); the image's rows lie
// `imageLine` pixels apart.
__attribute__((target_clones("avx2", "default"))) void ShowRows(std::uint32_t* image, qsizetype imageLine,
                                                                const TOutline& outline, const std::uint32_t* first,
                                                                qsizetype down, bool reversed, int w, TAhead& next)
{
    if (w < 8)
        ShowEach(image, imageLine, outline, first, down, reversed ? -1 : 1, w);
    else if (reversed)
        ShowRowRuns<true>(image, imageLine, outline, first, down, w, next);
    else
        ShowRowRuns<false>(image, imageLine, outline, first, down, w, next);
}

// Four rows of a quarter-turned piece's image, eight pixels from x0 on: eight pieces of picture
// column (the first at column + x0 * right, the next `right` further each) loaded in pairs, the
// fifth beside the first and so on, so that one transpose of 4 x 4 in both halves of the vectors
// at once leaves each image row whole; then shown straight into the rows `out` with the outline
// rows `edge` (the outline's masks about them `upLeft` and `downRight` further on).
[[gnu::always_inline]] inline void ShowTurnedRun(std::uint32_t* const (&out)[4], const std::uint32_t* const (&edge)[4],
                                                 qsizetype upLeft, qsizetype downRight, const std::uint32_t* column,
                                                 qsizetype right, int x0)
{
    TEightPixels p[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t* const near = column + (x0 + k) * right;
        p[k] = __builtin_shufflevector(LoadFour(near), LoadFour(near + 4 * right), 0, 1, 2, 3, 4, 5, 6, 7);
    }
    const TEightPixels low01 = __builtin_shufflevector(p[0], p[1], 0, 8, 1, 9, 4, 12, 5, 13);
    const TEightPixels high01 = __builtin_shufflevector(p[0], p[1], 2, 10, 3, 11, 6, 14, 7, 15);
    const TEightPixels low23 = __builtin_shufflevector(p[2], p[3], 0, 8, 1, 9, 4, 12, 5, 13);
    const TEightPixels high23 = __builtin_shufflevector(p[2], p[3], 2, 10, 3, 11, 6, 14, 7, 15);
    const TEightPixels rows[4] = {
        __builtin_shufflevector(low01, low23, 0, 1, 8, 9, 4, 5, 12, 13),
        __builtin_shufflevector(low01, low23, 2, 3, 10, 11, 6, 7, 14, 15),
        __builtin_shufflevector(high01, high23, 0, 1, 8, 9, 4, 5, 12, 13),
        __builtin_shufflevector(high01, high23, 2, 3, 10, 11, 6, 7, 14, 15),
    };
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
        ShowRun(out[j] + x0, rows[j], {edge[j] + x0, upLeft, downRight});
}

// Rows y0 to y0 + 3 of a quarter-turned piece's image (see ShowQuarterTurned).
[[gnu::always_inline]] inline void ShowTurnedBand(std::uint32_t* image, qsizetype imageLine, const TOutline outline,
                                                  const std::uint32_t* first, qsizetype down, qsizetype right, int w,
                                                  int y0)
{
    // Lane j of a load holds row y0 + j when `down` is 1, row y0 + 3 - j when it is -1.
    const std::uint32_t* const column = first + (down > 0 ? y0 : -(y0 + 3));
    std::uint32_t* out[4];
    const std::uint32_t* edge[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        const int y = down > 0 ? y0 + j : y0 + 3 - j;
        out[j] = image + y * imageLine;
        edge[j] = outline.Row(y);
    }
    const int last = w - 8;
    for (int x0 = 0; x0 < last; x0 += 8)
        ShowTurnedRun(out, edge, outline.upLeft, outline.downRight, column, right, x0);
    ShowTurnedRun(out, edge, outline.upLeft, outline.downRight, column, right, last);
}

// The image of a quarter-turned piece: image pixel (x, y) shows first[y * down + x * right], where
// `down` is one pixel either way and `right` a picture row either way, so an image row is a column
// of the picture. It is made in bands of four rows, eight pixels at a time.
__attribute__((target_clones("avx2", "default"))) void ShowQuarterTurned(std::uint32_t* image,
                                                                         qsizetype imageLine,
                                                                         const TOutline& outline,
                                                                         const std::uint32_t* first,
                                                                         qsizetype down, qsizetype right, int w,
                                                                         TAhead& next)
{
    if (w < 8) {
        ShowEach(image, imageLine, outline, first, down, right, w);
        return;
    }
    // An image row is a picture column here, and the bands below pass through every picture row
    // of the square in each: the square is asked for first, by both ends of each of its rows (as
    // fast as asking for every cache line of it, at a fraction of the instructions).
    const std::uint32_t* const rowStart = first - (down > 0 ? 0 : w - 1);
    for (int x = 0; x < w; ++x) {
        __builtin_prefetch(rowStart + x * right);
        __builtin_prefetch(rowStart + x * right + w - 1);
    }
    const int last = w - 4;
    for (int y0 = 0; y0 < last; y0 += 4) {
        next.Rows(4);
        ShowTurnedBand(image, imageLine, outline, first, down, right, w, y0);
    }
    ShowTurnedBand(image, imageLine, outline, first, down, right, w, last);
}

// The outline of a piece for an image at device resolution, `side` device pixels square: each mask
// of the piece's own outline becomes a block of device pixels (two by two at a ratio of 2; of one
// or two at a ratio of 1.5), and each device pixel is shown by the masks above-left and below-right
// of the mask it comes from, so that the raised lines stay one logical pixel wide.
class TDeviceOutline {
public:
    // From the framed outline of a piece w x w (rows `framed` masks apart); valid until the next call.
    TOutline Draw(const std::uint32_t* inner, qsizetype framed, int w, int side, qreal ratio)
    {
        const int whole = static_cast<int>(ratio);
        return whole == ratio ? DrawWhole(inner, framed, w, whole) : DrawPlanes(inner, framed, w, side, ratio);
    }

private:
    // At a whole ratio r the masks about a device pixel are the blocks r pixels up-left and down-right
    // of it: the framed outline with every mask a block of r x r, frame and all, is all it takes.
    TOutline DrawWhole(const std::uint32_t* inner, qsizetype framed, int w, int r)
    {
        const qsizetype line = qsizetype(w + 2) * r;
        planes_.resize(static_cast<std::size_t>(line * line));
        const std::uint32_t* const outline = inner - framed - 1;
        for (int y = 0; y < w + 2; ++y) {
            std::uint32_t* const row = planes_.data() + y * r * line;
            const std::uint32_t* const from = outline + y * framed;
            int x = 0;
            if (r == 2) {
                // Four masks at a time, each twice.
                for (; x + 4 <= w + 2; x += 4) {
                    const TFourPixels v = LoadFour(from + x);
                    const TEightPixels twice = __builtin_shufflevector(v, v, 0, 0, 1, 1, 2, 2, 3, 3);
                    std::memcpy(row + 2 * x, &twice, sizeof twice);
                }
            }
            for (; x < w + 2; ++x)
                std::fill_n(row + x * r, r, from[x]);
            for (int k = 1; k < r; ++k)
                std::memcpy(row + k * line, row, static_cast<std::size_t>(line) * sizeof *row);
        }
        return {planes_.data() + r * line + r, line, -r * line - r, r * line + r};
    }

    // At another ratio a mask's block is one or two device pixels, and what lies r pixels away
    // need not be the next block: each device pixel takes its masks about it from three planes,
    // rows `side` masks apart: the outline, the outline above-left, the outline below-right.
    TOutline DrawPlanes(const std::uint32_t* inner, qsizetype framed, int w, int side, qreal ratio)
    {
        const qsizetype plane = qsizetype(side) * side;
        planes_.resize(static_cast<std::size_t>(3 * plane));
        // The logical pixel each device pixel's centre lies in.
        from_.resize(static_cast<std::size_t>(side));
        for (int i = 0; i < side; ++i)
            from_[static_cast<std::size_t>(i)] = std::min(w - 1, static_cast<int>((i + 0.5) / ratio));
        std::uint32_t* const first = planes_.data();
        for (int y = 0; y < side; ++y) {
            std::uint32_t* const row = first + y * side;
            const int from = from_[static_cast<std::size_t>(y)];
            if (y > 0 && from == from_[static_cast<std::size_t>(y - 1)]) {
                // The same logical row as the device row above.
                for (int k = 0; k < 3; ++k)
                    std::memcpy(row + k * plane, row + k * plane - side, static_cast<std::size_t>(side) * sizeof *row);
                continue;
            }
            const std::uint32_t* const here = inner + from * framed;
            const std::uint32_t* const upLeft = here - framed - 1;
            const std::uint32_t* const downRight = here + framed + 1;
            for (int x = 0; x < side; ++x) {
                const int at = from_[static_cast<std::size_t>(x)];
                row[x] = here[at];
                row[plane + x] = upLeft[at];
                row[2 * plane + x] = downRight[at];
            }
        }
        return {first, side, plane, 2 * plane};
    }

    std::vector<std::uint32_t> planes_;
    std::vector<int> from_;
};

// What building an image needs besides the image: the outline (and its planes at device
// resolution) and, for a piece at the picture's border, its square of the picture, black where it
// reaches past the picture.
struct TBuildBuffers {
    TOutlineBuffer outline;
    TDeviceOutline device;
    std::vector<std::uint32_t> square;
};

TBuildBuffers& BuildBuffers()
{
    static TBuildBuffers buffers;
    return buffers;
}


// Images of pieces that left the game, kept for the images of the pieces cut next: a new game
// then reuses the blocks the last one held instead of freeing thousands and allocating them
// again. Pieces are made one at a time on the GUI thread, so one pool serves every puzzle.
class TSpareImages {
public:
    TSpareImages()
    {
        // Memory freed by a game stays with the process for the next one: handing tens of
        // megabytes of piece images back to the system and taking them again page by page costs
        // more than the cut.
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        // Setting the trim threshold fixes the threshold above which a block is mapped on its own
        // at its default, 128 KB: then every buffer of a save or load (a few hundred KB) is
        // mapped, faulted in page by page and unmapped again each time. The largest threshold
        // keeps them in the heap.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    }

    void Keep(QImage&& image) { images_.push_back(std::move(image)); }

    // A null image when none is left.
    QImage Take()
    {
        if (images_.empty())
            return {};
        QImage image = std::move(images_.back());
        images_.pop_back();
        return image;
    }

    // The pixels of the image the next Take gives, to be fetched ahead of their use; null when
    // none is left.
    const uchar* NextBits() const { return images_.empty() ? nullptr : images_.back().constBits(); }

    void Trim(std::size_t count, QSize size)
    {
        if (!images_.empty() && images_.back().size() != size)
            images_.clear();
        if (images_.size() > count)
            images_.resize(count);
    }

private:
    std::vector<QImage> images_;
};

TSpareImages& SpareImages()
{
    static TSpareImages spares;
    return spares;
}

} // namespace

static void RenderPieceImage(TPiece& piece)
{
    if (!piece.FPicture)
        return;
    if (piece.FOrientation > 3)
        Abort(); // only a damaged saved game brings one; the turn refuses it
    const int p = piece.FPuzzle.PetalSize();
    const int c = piece.FPuzzle.CellSize();
    const int w = c + 2 * p;
    const qsizetype framed = w + 2;
    TBuildBuffers& buffers = BuildBuffers();
    const std::uint32_t* const inner = buffers.outline.Draw(piece);

    // The piece's home square, margins included, in the picture. A picture that is not plain
    // 32-bit colour (never the game's own) is first copied into a colour square. On a screen with
    // more device pixels than logical ones the image is made at the puzzle's image ratio from the
    // picture's sharper copy, `side` device pixels square, and the outline with it.
    const qreal ratio = piece.FPicture->DeviceRatio() == piece.FPuzzle.FImageRatio ? piece.FPuzzle.FImageRatio : 1;
    const int side = ratio == 1 ? w : DevicePixels(w, ratio);
    QRect square(piece.GridIndex(1) * c - p, piece.GridIndex(0) * c - p, w, w);
    TBitmap converted;
    const QImage* picture = &piece.FPicture->Image();
    TOutline outline = TOutline::Framed(inner, framed);
    if (ratio != 1) {
        square = QRect(DevicePixels(square.left(), ratio), DevicePixels(square.top(), ratio), side, side);
        picture = &piece.FPicture->Device();
        if (picture->format() != QImage::Format_RGB32) {
            converted = TBitmap::FromImage(picture->copy(square));
            picture = &converted.Image();
            square.moveTo(0, 0);
        }
        outline = buffers.device.Draw(inner, framed, w, side, ratio);
    } else if (piece.FPicture->Monochrome() || piece.FPicture->Transparent()) {
        converted = TBitmap::Colour(w, w);
        Draw(converted, 0, 0, *piece.FPicture, square, SRCCOPY);
        picture = &converted.Image();
        square.moveTo(0, 0);
    }
    const auto* bits = reinterpret_cast<const std::uint32_t*>(picture->constBits());
    qsizetype line = picture->bytesPerLine() / 4;
    TAhead next(bits, line, picture->rect(), square, ratio == 1 ? c : DevicePixels(c, ratio));
    if (!picture->rect().contains(square)) {
        // A square at the picture's border reaches past it; what lies there shows black, as in a
        // copy clipped to the picture. The square is copied out, so that every piece is then made
        // from a whole square the same way.
        buffers.square.assign(static_cast<std::size_t>(side * side), 0u);
        const QRect inside = square.intersected(picture->rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            std::memcpy(buffers.square.data() + (y - square.top()) * side + (inside.left() - square.left()),
                        bits + y * line + inside.left(), static_cast<std::size_t>(inside.width()) * sizeof *bits);
        bits = buffers.square.data();
        line = side;
        square.moveTo(0, 0);
    }
    const TSourceWalk walk = WalkFor(piece.FOrientation, side);
    const std::uint32_t* first = bits + (square.top() + walk.first.y()) * line + square.left() + walk.first.x();
    const qsizetype down = walk.down.y() * line + walk.down.x();
    const qsizetype right = walk.right.y() * line + walk.right.x();

    const bool spare = piece.FImage.Empty();
    if (spare)
        piece.FImage.Image() = SpareImages().Take();
    piece.FImage.SetTransparentSize(side, side);
    QImage& image = piece.FImage.Image();
    image.setDevicePixelRatio(ratio); // a spare block may come from a game at another ratio
    // The next spare goes to the next piece of the row being made, and is of this size; a piece
    // that keeps its image (one being turned) is made alone.
    if (spare)
        next.SetImage(SpareImages().NextBits(), side, image.bytesPerLine());
    // Rows found from the first one: scanLine would check for sharing on each.
    auto* const imageBits = reinterpret_cast<std::uint32_t*>(image.bits());
    const qsizetype imageLine = image.bytesPerLine() / 4;
    if (right == 1 || right == -1) {
        // Unturned or half turned: an image row is a picture row, read forwards or backwards.
        ShowRows(imageBits, imageLine, outline, first, down, right == -1, side, next);
    } else {
        ShowQuarterTurned(imageBits, imageLine, outline, first, down, right, side, next);
    }
    next.Rest();
}

void TPiece::BuildImage()
{
    RenderPieceImage(*this);
}

void TPiece::BuildMask()
{
    FreeMasks();
    const int w = FPuzzle.CellSize() + 2 * FPuzzle.PetalSize();
    FMask.SetSize(w, w);
    DrawOutlineBytes(*this, FMask.Image().bits(), FMask.Image().bytesPerLine());
    FMaskInverse.SetSize(w, w);
    Draw(FMaskInverse, 0, 0, FMask, NOTSRCCOPY);
}

void KeepSpareImage(QImage&& image)
{
    SpareImages().Keep(std::move(image));
}

void TrimSpareImages(std::size_t count, QSize size)
{
    SpareImages().Trim(count, size);
}
