/*
 * Exercises TBitmap drawing, rotation and the sharper device copy by comparing pixels with values
 * the tests work out themselves. Small bitmaps come from local helpers, go through Draw,
 * RotateBitmap or SetDevice, and are read back with Pixel. Raster results are checked against a
 * plain bitwise model of the operations, drawing and rotation against coordinate arithmetic. The
 * tests share only constants and helpers, so they can run in any order.
 */
#include "gui/ScreenColours.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Errors.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <iterator>

namespace {

// The two colours overlap so that all four source and destination bit pairs occur. On the low 24
// bits AND gives 0x105005, OR 0x3EFAAF and XOR 0x2EAAAA, so no operation can pass for another.
constexpr QRgb kColourA = 0xFF12F0A5u;
constexpr QRgb kColourB = 0xFF3C5A0Fu;

// Forces alpha to 0xFF, because the bitwise model also works on the alpha byte: XOR of two opaque
// colours leaves alpha 0, and so does NOT of one.
QRgb Opaque(quint32 v)
{
    return (v & 0x00FFFFFFu) | 0xFF000000u;
}

struct RopCase {
    Rop rop;
    const char* name;
};
const RopCase kRops[] = {
    {SRCCOPY, "SRCCOPY"}, {NOTSRCCOPY, "NOTSRCCOPY"}, {SRCAND, "SRCAND"},
    {SRCPAINT, "SRCPAINT"}, {SRCINVERT, "SRCINVERT"},
};

// Works on whole 32-bit values, alpha included, so a caller comparing with a pixel must pass the
// result through Opaque first.
quint32 Apply(Rop rop, quint32 d, quint32 s)
{
    switch (rop) {
    case Rop::SrcCopy: return s;
    case Rop::NotSrcCopy: return ~s;
    case Rop::SrcAnd: return d & s;
    case Rop::SrcPaint: return d | s;
    case Rop::SrcInvert: return d ^ s;
    }
    return d;
}

TBitmap OnePixel(bool mono, QRgb colour)
{
    // In the monochrome case anything but exact kWhite becomes black, so monochrome pairings
    // should list only kBlack and kWhite.
    return mono ? TBitmap::Mono(1, 1, colour == kWhite) : TBitmap::Colour(1, 1, colour);
}

} // namespace

// Monochrome white is all bits set and black all clear, whatever the pairing of kinds.
TEST(Bitmap, RasterOperationsFollowTheirTruthTablesAcrossKinds)
{
    struct Pairing {
        bool dstMono, srcMono;
        std::vector<QRgb> dsts, srcs;
    };
    // Colour onto monochrome is absent because its result depends on a background colour rather
    // than on the bits alone; the next test covers it.
    const Pairing pairings[] = {
        {true, true, {kBlack, kWhite}, {kBlack, kWhite}},
        {false, true, {kColourA, kBlack, kWhite}, {kBlack, kWhite}},
        {false, false, {kColourA, kWhite}, {kColourB, kBlack}},
    };
    for (const Pairing& pairing : pairings)
        for (const RopCase& rc : kRops)
            for (QRgb d : pairing.dsts)
                for (QRgb s : pairing.srcs) {
                    TBitmap dst = OnePixel(pairing.dstMono, d);
                    Draw(dst, 0, 0, OnePixel(pairing.srcMono, s), rc.rop);
                    quint32 expected = Opaque(Apply(rc.rop, d, s));
                    if (pairing.dstMono)
                        expected = (expected & 0x00FFFFFFu) == 0x00FFFFFFu ? kWhite : kBlack;
                    EXPECT_EQ(dst.Pixel(0, 0), expected)
                        << rc.name << " dst " << std::hex << d << " src " << s << " dstMono "
                        << pairing.dstMono << " srcMono " << pairing.srcMono;
                }
}

TEST(Bitmap, ColourOntoMonochromeIsWhiteWhereTheSourceMatchesTheBackground)
{
    TBitmap src = TBitmap::Colour(2, 1, kColourA);
    src.SetPixel(1, 0, kColourB);
    // The destination starts black, so the white expected at (0, 0) has to be written by Draw.
    TBitmap dst = TBitmap::Mono(2, 1, false);
    Draw(dst, 0, 0, src, SRCCOPY, kColourA);
    EXPECT_EQ(dst.Pixel(0, 0), kWhite);
    EXPECT_EQ(dst.Pixel(1, 0), kBlack);
}

TEST(Bitmap, DrawIsClippedAtEveryEdge)
{
    // A 3 x 3 source whose pixel value encodes its own position, drawn at offsets that stick out
    // past each edge of a 4 x 4 destination.
    TBitmap src = TBitmap::Colour(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            src.SetPixel(x, y, qRgb(10 + x, 20 + y, 0));
    // At (-2, -2) only source pixel (2, 2) shows, at destination (0, 0); at (3, 3) only source (0,
    // 0) does. (-5, 0) and (0, 7) miss the destination entirely, and (1, 1) fits whole.
    const QPoint offsets[] = {{-2, -2}, {3, 3}, {-1, 2}, {2, -1}, {-5, 0}, {0, 7}, {1, 1}};
    for (QPoint at : offsets) {
        TBitmap dst = TBitmap::Colour(4, 4, kWhite);
        Draw(dst, at.x(), at.y(), src, SRCCOPY);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Maps the destination pixel back into the source; outside 0..2 on either axis the
                // white background must survive.
                const int sx = x - at.x(), sy = y - at.y();
                const bool covered = sx >= 0 && sy >= 0 && sx < 3 && sy < 3;
                EXPECT_EQ(dst.Pixel(x, y), covered ? qRgb(10 + sx, 20 + sy, 0) : kWhite)
                    << "offset " << at.x() << "," << at.y() << " pixel " << x << "," << y;
            }
    }
}

TEST(Bitmap, SourceRectangleIsClippedToTheSource)
{
    TBitmap src = TBitmap::Colour(2, 2, kColourA);
    TBitmap dst = TBitmap::Colour(4, 4, kWhite);
    // The rectangle starts one pixel left of and above the source: the source lands at (1, 1).
    Draw(dst, 0, 0, src, QRect(-1, -1, 4, 4), SRCCOPY);
    EXPECT_EQ(dst.Pixel(0, 0), kWhite);
    EXPECT_EQ(dst.Pixel(1, 1), kColourA);
    EXPECT_EQ(dst.Pixel(2, 2), kColourA);
    // (3, 3) corresponds to source (2, 2), which is inside the rectangle but beyond the 2 x 2
    // source, so nothing is drawn there.
    EXPECT_EQ(dst.Pixel(3, 3), kWhite);
}

TEST(Bitmap, RasterOperationsOntoAPaintSurface)
{
    QImage surface(2, 1, QImage::Format_RGB32);
    surface.fill(kColourA);
    TBitmap mono = TBitmap::Mono(2, 1, true);
    mono.SetPixel(1, 0, kBlack);
    {
        // The scope ends this painter before the next one starts, since a QImage accepts only one
        // active painter at a time.
        QPainter painter(&surface);
        Draw(painter, 0, 0, mono, SRCAND);
    }
    EXPECT_EQ(surface.pixel(0, 0), kColourA);
    EXPECT_EQ(surface.pixel(1, 0), kBlack);
    {
        QPainter painter(&surface);
        Draw(painter, 0, 0, TBitmap::Colour(2, 1, kColourB), SRCINVERT);
    }
    EXPECT_EQ(surface.pixel(0, 0), Opaque(kColourA ^ kColourB));
    // The AND left this pixel black, and XOR with black yields the source colour unchanged.
    EXPECT_EQ(surface.pixel(1, 0), kColourB);
}

namespace {

TBitmap Asymmetric(bool mono)
{
    TBitmap b = mono ? TBitmap::Mono(5, 5) : TBitmap::Colour(5, 5);
    // In colour every position has its own value, so any misplaced pixel shows. In monochrome the
    // black pixels are those where x + y is a multiple of 4: (1, 3) is black, but after one
    // clockwise turn it holds the white (3, 3).
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            b.SetPixel(x, y, mono ? ((x * 7 + y * 3) % 4 == 0 ? kBlack : kWhite) : qRgb(x * 40, y * 40, x + y));
    return b;
}

// RotateBitmap works in place, so a copy is turned and the original stays available for
// comparison.
TBitmap Turned(const TBitmap& b, int quarters)
{
    TBitmap copy = b;
    RotateBitmap(copy, quarters);
    return copy;
}

} // namespace

TEST(RotateBitmap, TurnsClockwiseForPositiveQuarters)
{
    const TBitmap b = Asymmetric(false);
    const TBitmap r = Turned(b, 1);
    // Clockwise, the top row becomes the right column: (0, 0) goes to (4, 0) and (4, 0) to (4, 4).
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(r.Pixel(4 - y, x), b.Pixel(x, y)) << x << "," << y;
}

TEST(RotateBitmap, EquivalentTurnsAgreeAndFourQuartersAreIdentity)
{
    for (bool mono : {true, false}) {
        const TBitmap b = Asymmetric(mono);
        EXPECT_EQ(Turned(b, 0), b);
        EXPECT_EQ(Turned(b, 1), Turned(b, -3));
        EXPECT_EQ(Turned(b, 2), Turned(b, -2));
        EXPECT_EQ(Turned(b, 3), Turned(b, -1));
        // Without this line a rotation that did nothing would satisfy all the equalities here.
        EXPECT_NE(Turned(b, 1), b);
        EXPECT_EQ(Turned(Turned(Turned(Turned(b, 1), 1), 1), 1), b);
        EXPECT_EQ(Turned(b, 1).Monochrome(), mono);
    }
}

TEST(RotateBitmap, OutOfRangeCountsAbortSilentlyAndLeaveTheBitmap)
{
    const TBitmap b = Asymmetric(false);
    // Counts are not reduced modulo 4: 4 is refused although it would equal no turn, and 7
    // although it would equal 3.
    for (int quarters : {4, -4, 7, 255}) {
        TBitmap copy = b;
        EXPECT_THROW(RotateBitmap(copy, quarters), EAbort) << quarters;
        EXPECT_EQ(copy, b);
    }
}

namespace {

// The size is in device pixels: 8 x 6 at ratio 2 stands for a 4 x 3 bitmap.
QImage Sharp(QSize size, qreal ratio)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

// The sharper copy is shown only while it shows the bitmap's own pixels: any change to them, made
// through the bitmap's calls or by writing its image, drops it; copies of the bitmap share it.
TEST(Bitmap, ASharperCopyHoldsOnlyUntilThePixelsChange)
{
    // SetSize counts as a change even though 4 x 3 is the size the bitmap already has. The last
    // two entries write through the image directly, with no further call on the bitmap.
    const std::function<void(TBitmap&)> changes[] = {
        [](TBitmap& b) { b.SetPixel(0, 0, kColourA); },
        [](TBitmap& b) { b.FillRect(QRect(1, 1, 1, 1), kColourA); },
        [](TBitmap& b) { b.SetSize(4, 3); },
        [](TBitmap& b) { b.FreeImage(); },
        [](TBitmap& b) { Draw(b, 0, 0, TBitmap::Colour(1, 1, kColourA), SRCCOPY); },
        [](TBitmap& b) { RotateBitmap(b, 2); },
        [](TBitmap& b) { b.Image().bits()[0] = 0; },
        [](TBitmap& b) { QPainter(&b.Image()).fillRect(0, 0, 1, 1, Qt::red); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        TBitmap b = TBitmap::Colour(4, 3, kColourB);
        b.SetDevice(Sharp(QSize(8, 6), 2));
        ASSERT_EQ(b.DeviceRatio(), 2);
        ASSERT_EQ(b.Device().size(), QSize(8, 6));
        // Taken before the change, to show that dropping the sharper copy from one bitmap leaves
        // it with the other.
        const TBitmap copy = b;
        EXPECT_EQ(copy.DeviceRatio(), 2) << i;
        changes[i](b);
        EXPECT_TRUE(b.Device().isNull()) << i;
        EXPECT_EQ(b.DeviceRatio(), 1) << i;
        EXPECT_EQ(copy.DeviceRatio(), 2) << "the copy keeps its pixels, change " << i;
    }
    // A copy of ratio 1 or none is no sharper copy.
    TBitmap b = TBitmap::Colour(4, 3, kColourB);
    b.SetDevice(Sharp(QSize(4, 3), 1));
    EXPECT_TRUE(b.Device().isNull());
    // 4 x 3 at 1.5 is 6 x 4.5, and the half rounds up to give 6 x 5.
    b.SetDevice(Sharp(QSize(6, 5), 1.5));
    EXPECT_EQ(b.DeviceRatio(), 1.5);
    b.SetDevice(QImage());
    EXPECT_TRUE(b.Device().isNull());
}

TEST(Bitmap, DevicePixelsRoundToTheNearest)
{
    struct Case {
        int logical;
        qreal ratio;
        int device;
    };
    // Exact halves go up, towards positive infinity: 112.5 gives 113 and 67.5 gives 68, but -22.5
    // gives -22. Rounding halves away from zero would give -23 there.
    for (const Case& c : {Case {50, 1, 50}, Case {50, 2, 100}, Case {75, 1.5, 113}, Case {45, 1.5, 68},
                          Case {-10, 1.5, -15}, Case {-15, 1.5, -22}, Case {33, 1.25, 41}}) {
        EXPECT_EQ(DevicePixels(c.logical, c.ratio), c.device) << c.logical << " at " << c.ratio;
    }
}
