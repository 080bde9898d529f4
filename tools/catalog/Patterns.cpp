// Patterns: a tartan, blue waves, banknote guilloche, marbled paper, an op-art bulge, a
// patchwork quilt, a tie-dye spiral, a chevron parquet, a knitted jumper and zigzag weaving.

#include "tools/catalog/Noise.h"
#include "tools/catalog/Raster.h"
#include "tools/catalog/Rng.h"
#include "tools/catalog/Themes.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int W = PictureWidth;
constexpr int H = PictureHeight;

// Rounds down rather than towards zero, so a negative input still wraps into 0 .. 1: -0.25 gives
// 0.75.
double Fract(double v) { return v - std::floor(v); }

struct Stripe {
    Colour colour;
    int threads;
};

// The colour of thread number `n` in a sett that is mirrored at both ends, as tartans are.
Colour SettColour(const std::vector<Stripe>& sett, int n)
{
    int total = 0;
    for (const Stripe& s : sett)
        total += s.threads;
    // One period is the sett forwards and then backwards. It is also a divisor, so the sett must
    // hold at least one thread.
    const int period = 2 * total;
    // The remainder keeps the sign of n, hence the second step: with a period of 222, n = -1
    // becomes 221.
    n = ((n % period) + period) % period;
    // Folds the second half back onto the first. In a sett of 111 threads, 111 maps to 110 and 221
    // to 0, so each end thread appears twice in a row.
    if (n >= total)
        n = period - 1 - n;
    for (const Stripe& s : sett) {
        if (n < s.threads)
            return s.colour;
        n -= s.threads;
    }
    return sett.back().colour;
}

// Each pixel shows either a vertical or a horizontal thread, and both directions read the same
// sett, so the stripes cross into a check.
QImage Tartan()
{
    QImage img = NewPicture();
    const std::vector<Stripe> sett { { Colour::Hex(0xB01E24), 36 }, { Colour::Hex(0x1E1E3A), 6 }, { Colour::Hex(0xB01E24), 4 },
                                     { Colour::Hex(0x1E3A6A), 18 }, { Colour::Hex(0x0E0E14), 10 }, { Colour::Hex(0x2E6A3A), 16 },
                                     { Colour::Hex(0xE8D050), 2 }, { Colour::Hex(0x2E6A3A), 16 }, { Colour::Hex(0xF0F0E8), 3 } };
    constexpr int Thread = 2; // pixels per thread
    Shade(img, [&](double x, double y) {
        const int tx = static_cast<int>(x) / Thread, ty = static_cast<int>(y) / Thread;
        // A 2/2 twill: the warp shows on two threads of every four, stepping diagonally.
        const bool warp = ((tx + ty) & 3) < 2;
        Colour c = warp ? SettColour(sett, tx) : SettColour(sett, ty);
        // Brightness follows half a sine over four pixels along the visible thread, from 0.82 at
        // the ends to 1.12 in the middle, which makes the yarn look rounded.
        const double along = warp ? Fract(y / (Thread * 2.0)) : Fract(x / (Thread * 2.0));
        c = c * static_cast<float>(0.82 + 0.3 * std::sin(along * Pi));
        return c;
    });
    Rng rng(501);
    Grain(img, rng, 0.05);
    return img;
}

QImage BlueWaves()
{
    QImage img = NewPicture();
    img.fill(Colour::Hex(0x0E2A5A).ToQColor());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double R = 48;
    const Gradient sea { Colour::Hex(0x0E2A6A), Colour::Hex(0x1E5AA8), Colour::Hex(0x3A8AC8), Colour::Hex(0x1E9A9A) };
    // One generator serves the scales in painting order, two draws each, so an extra draw would
    // change the tone and gilding of all later scales.
    Rng rng(511);
    // Overlapping scales, each lower row painted over the one above it.
    for (int row = -1; row * R / 2 < H + R; ++row) {
        const double y = row * R / 2;
        for (int col = -1; col * 2 * R < W + 2 * R; ++col) {
            // Every other row is shifted by one radius. For row -1 the remainder is -1, which
            // still counts as true, and column -1 then starts at -48, so the left edge has no gap.
            const double x = col * 2 * R + (row % 2 ? R : 0);
            // The clamp is needed for rows outside the picture: y = -24 gives -0.036 before the
            // random part is added.
            const Colour tone = sea.At(Clamp01(y / H * 0.8 + rng.Range(0, 0.2)));
            const bool gilded = rng.Chance(0.07);
            // Largest ring first, since each disc covers the middle of the one before: the radii
            // run 48, 38.9, 29.8, 20.6 and 11.5.
            for (int ring = 0; ring < 5; ++ring) {
                const double r = R * (1 - ring * 0.19);
                const Colour c = ring % 2 == 0 ? (gilded ? Colour::Hex(0xD8A830) : tone) : Colour::Hex(0xF0EEE4);
                p.setPen(QPen((tone * 0.5f).ToQColor(), ring == 0 ? 1.5 : 0.6));
                p.setBrush(c.ToQColor());
                p.drawEllipse(QPointF(x, y), r, r);
            }
        }
    }
    return img;
}

QImage Guilloche()
{
    QImage img = NewPicture();
    Shade(img, [](double x, double y) {
        // A corner is hypot(360, 270) = 450 pixels from the centre, so r runs from 0 to 1.
        const double r = std::hypot(x - W / 2.0, y - H / 2.0) / 450;
        return Mix(Colour::Hex(0x1E4A3A), Colour::Hex(0x0A1E1A), r);
    });
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // A band of fine lines: the same wavy ring drawn many times, each copy turned a little,
    // as an engraving lathe cuts banknote rosettes.
    auto rosette = [&](QPointF c, double inner, double outer, int waves, int copies, Colour colour, double width) {
        p.setPen(QPen(colour.ToQColor(170), width));
        const double mid = (inner + outer) / 2, amp = (outer - inner) / 2;
        for (int copy = 0; copy < copies; ++copy) {
            // The copies divide one wave length between them. With 9 waves and 30 copies a step is
            // 360 / 270 = 1.33 degrees, and a 31st copy would land exactly on the first.
            const double turn = copy * 2 * Pi / (waves * copies);
            QPainterPath path;
            // Half-degree steps; the last repeats the starting angle so that the ring closes,
            // which works because waves is a whole number.
            for (int i = 0; i <= 720; ++i) {
                const double t = i * 2 * Pi / 720;
                // With s for the first sine, the wave equals s * (1 - s * s / 2). It peaks at
                // about 0.54 and dips to 0.5 at s = 1, so each crest has two humps, and inner and
                // outer set the middle and scale of the band rather than its exact reach.
                const double r = mid + amp * std::sin(waves * t) * (0.75 + 0.25 * std::cos(2 * waves * t));
                const QPointF at = c + QPointF(r * std::cos(t + turn), r * std::sin(t + turn));
                if (i == 0)
                    path.moveTo(at);
                else
                    path.lineTo(at);
            }
            p.drawPath(path);
        }
    };
    const QPointF c(W / 2.0, H / 2.0);
    // Fine rays behind everything, so no part of the ground is bare.
    p.setPen(QPen(QColor(120, 200, 160, 40), 0.6));
    for (int k = 0; k < 360; ++k) {
        const double a = k * 2 * Pi / 360;
        p.drawLine(c, c + QPointF(500 * std::cos(a), 500 * std::sin(a) + 40 * std::sin(a * 24)));
    }
    // With that reach of 0.54 the four bands nest almost edge to edge: roughly 168 to 234, 98 to
    // 167, 44 to 96 and 12 to 40 pixels from the centre.
    rosette(c, 140, 262, 9, 30, Colour::Hex(0xD8C070), 0.7);
    rosette(c, 70, 195, 7, 26, Colour::Hex(0x70C8A0), 0.7);
    rosette(c, 22, 118, 5, 20, Colour::Hex(0xF0E0A0), 0.7);
    rosette(c, 0, 52, 4, 14, Colour::Hex(0xA0E0C8), 0.6);
    for (const QPointF corner : { QPointF(70, 70), QPointF(W - 70, 70), QPointF(70, H - 70), QPointF(W - 70, H - 70) }) {
        rosette(corner, 20, 72, 6, 16, Colour::Hex(0xD8C070), 0.6);
        rosette(corner, 0, 34, 4, 10, Colour::Hex(0x90D8B8), 0.6);
    }
    // Bands of interwoven waves along the top and bottom edges.
    for (const double base : { 22.0, H - 22.0 }) {
        for (int k = 0; k < 14; ++k) {
            QPainterPath wave;
            for (int x = 0; x <= W; x += 2) {
                // Fourteen phases, pi / 7 apart, fill a full turn. The slow cosine is zero near x
                // = 152 and x = 457, where all the waves cross the base line together and form a
                // knot.
                const double y = base + 12 * std::sin(x / 18.0 + k * Pi / 7) * std::cos(x / 97.0);
                if (x == 0)
                    wave.moveTo(x, y);
                else
                    wave.lineTo(x, y);
            }
            p.setPen(QPen(Colour::Hex(k % 2 ? 0xD8C070 : 0x70C8A0).ToQColor(180), 0.6));
            p.drawPath(wave);
        }
    }
    // Side panels of crossing diagonal waves fill the space between the rosettes.
    for (const double base : { 150.0, W - 150.0 }) {
        for (int k = 0; k < 10; ++k) {
            QPainterPath wave;
            for (int y = 50; y <= H - 50; y += 2) {
                // The sign makes the right panel a mirror image of the left. The second sine
                // narrows the bundle to a point near y = 407.
                const double x = base + (base < W / 2 ? -1 : 1) * 20 * std::sin(y / 25.0 + k * Pi / 5) * std::sin(y / 160.0 + 0.6);
                if (y == 50)
                    wave.moveTo(x, y);
                else
                    wave.lineTo(x, y);
            }
            p.setPen(QPen(Colour::Hex(k % 2 ? 0xF0E0A0 : 0x70C8A0).ToQColor(160), 0.6));
            p.drawPath(wave);
        }
    }
    return img;
}

// The ink depends on u alone: each step bends u a little further before it is cut into bands, so
// the order of the steps shapes the result.
QImage MarbledPaper()
{
    QImage img = NewPicture();
    const Noise noise(521);
    const std::vector<Colour> inks { Colour::Hex(0x1E3A8A), Colour::Hex(0xE8D8B0), Colour::Hex(0xC83A2E), Colour::Hex(0xE8B030),
                                     Colour::Hex(0x2E7A6A), Colour::Hex(0xF4F0E8), Colour::Hex(0x5A2A6A) };
    Shade(img, [&](double x, double y) {
        // Stripes of ink, combed into waves, then swirled with a stylus.
        double u = x / W, v = y / H;
        u += 0.04 * std::sin(v * 2 * Pi * 9 + std::sin(u * 2 * Pi * 2) * 2);
        // One noise field displaces the lookup of the next, which curls the swirls. The offsets 7
        // and 3 read sy from another place, so that it differs from sx.
        const double sx = noise.Fbm(u * 3, v * 3, 4), sy = noise.Fbm(u * 3 + 7, v * 3 + 3, 4);
        u += 0.12 * noise.Fbm(u * 2 + sx, v * 2 + sy, 5);
        // Drags of a comb along the rows pull the stripes into chevrons.
        u += 0.05 * std::fabs(Fract(v * 6) - 0.5);
        const double band = u * 22;
        const int k = static_cast<int>(std::floor(band));
        const double f = band - k;
        // The 7 must match the number of inks. u can drift below 0, and the second remainder keeps
        // the index valid: band -1 takes ink 6.
        Colour c = inks[static_cast<size_t>(((k % 7) + 7) % 7)];
        // Thin dark veins where two inks meet.
        const double vein = std::min(f, 1 - f);
        c = c * static_cast<float>(0.65 + 0.35 * SmoothStep(0.0, 0.08, vein));
        return c * static_cast<float>(0.95 + 0.1 * noise.At(x / 3, y / 3));
    });
    return img;
}

QImage OpArt()
{
    QImage img = NewPicture();
    const Gradient hues { Colour::Hex(0xE83A2E), Colour::Hex(0xF0A01E), Colour::Hex(0x2E8AD8), Colour::Hex(0x6A2EA8) };
    Shade(img, [&](double x, double y) {
        // A chequerboard pushed out by a sphere below it.
        const double cx = W * 0.55, cy = H * 0.48, R = 230;
        const double dx = x - cx, dy = y - cy;
        const double d = std::hypot(dx, dy) / R;
        double u = x, v = y;
        double light = 1;
        if (d < 1) {
            const double z = std::sqrt(1 - d * d);
            // k is 0.55 at the centre, which enlarges the squares about 1.8 times, and 1 at the
            // rim, so the grid joins the flat part unbroken.
            const double k = 0.55 + 0.45 * (1 - z);
            u = cx + dx * k, v = cy + dy * k;
            // Lit from the upper left: the factor is 1.1 in the middle, about 0.96 at the upper
            // left rim and 0.54 at the lower right.
            light = 0.75 + 0.35 * z - 0.15 * (dx + dy) / R;
        }
        const double cell = 30;
        const int i = static_cast<int>(std::floor(u / cell)), j = static_cast<int>(std::floor(v / cell));
        const bool dark = ((i + j) & 1) != 0;
        const Colour ink = hues.At(Clamp01((u + v) / (W + H)));
        const Colour paper = Mix(Colour::Hex(0xF4F0E8), ink, 0.15);
        // Smooth the squares' edges by the distance to the nearest cell border.
        const double fu = std::min(Fract(u / cell), 1 - Fract(u / cell)) * cell;
        const double fv = std::min(Fract(v / cell), 1 - Fract(v / cell)) * cell;
        const double edge = SmoothStep(0, 1.2, std::min(fu, fv));
        // a is this square's colour and b its neighbour's. On a border edge is 0 and both sides
        // give the same half-and-half mix, so no step shows there.
        const Colour a = dark ? ink * 0.85f : paper, b = dark ? paper : ink * 0.85f;
        return Mix(Mix(a, b, 0.5), a, edge) * static_cast<float>(light);
    });
    return img;
}

QImage Quilt()
{
    QImage img = NewPicture();
    constexpr double Block = 90;
    const std::vector<Colour> fabrics { Colour::Hex(0xB8402E), Colour::Hex(0x2E5A8A), Colour::Hex(0xE8C060), Colour::Hex(0x5A8A4A),
                                        Colour::Hex(0xD87A8A), Colour::Hex(0x6A3A6A), Colour::Hex(0xE89A40), Colour::Hex(0x3A8A8A) };
    const Colour muslin = Colour::Hex(0xF0E8D4);
    const Noise noise(531);
    Shade(img, [&](double x, double y) {
        const int i = static_cast<int>(x / Block), j = static_cast<int>(y / Block);
        const double u = x / Block - i, v = y / Block - j;
        // One hash per block decides fabrics, pattern and direction, so all pixels of a block
        // agree. The shifts take different parts of it; a and b can still come out as the same
        // fabric.
        const std::uint64_t h = Hash(i, j, 532);
        const Colour a = fabrics[h % fabrics.size()], b = fabrics[(h >> 8) % fabrics.size()];
        Colour c;
        double seam = std::min({ u, 1 - u, v, 1 - v }) * Block; // distance to the block's seam
        switch ((h >> 16) % 5) {
        case 0: { // half-square triangles
            const bool upper = ((h >> 20) & 1) ? u > v : u + v < 1;
            c = upper ? a : muslin;
            // 0.7 is about 1 / sqrt(2) and turns the difference into a distance from the diagonal:
            // u - v = 0.1 is 9 pixels across but 6.3 to the seam.
            seam = std::min(seam, std::fabs((h >> 20) & 1 ? u - v : u + v - 1) * Block * 0.7);
            break;
        }
        case 1: { // log cabin: strips round a small centre square
            const double ring = std::max(std::fabs(u - 0.5), std::fabs(v - 0.5));
            const int strip = static_cast<int>(ring / 0.1);
            // Strip 0 is a red square 18 pixels wide, odd strips are a, and even ones change from
            // muslin to b across the diagonal.
            c = strip == 0 ? Colour::Hex(0xC8302A) : (strip % 2 ? a : (u + v < 1 ? muslin : b));
            // Strips are 9 pixels wide. Within 5% of a strip's edge the seam distance becomes 0;
            // elsewhere 99 leaves it alone, because the block's own seam is at most 45 away.
            seam = std::min(seam, std::fabs(Fract(ring / 0.1) - 0.5) < 0.45 ? 99.0 : 0.0);
            break;
        }
        case 2: { // four-patch
            const bool diagonal = (u < 0.5) == (v < 0.5);
            c = diagonal ? a : b;
            seam = std::min({ seam, std::fabs(u - 0.5) * Block, std::fabs(v - 0.5) * Block });
            break;
        }
        case 3: { // a star: a diamond on muslin with triangles at the corners
            // The sum of both offsets has diamond-shaped contours. seam stays as it was, so the
            // stitching follows the block's border and not the star.
            const double diamond = std::fabs(u - 0.5) + std::fabs(v - 0.5);
            c = diamond < 0.35 ? a : (diamond > 0.75 ? b : muslin);
            break;
        }
        default: { // polka dots
            const double du = Fract(u * 4) - 0.5, dv = Fract(v * 4 + (static_cast<int>(u * 4) % 2) * 0.5) - 0.5;
            c = du * du + dv * dv < 0.06 ? muslin : a;
        }
        }
        // Woven cloth, and quilting stitches running beside every seam.
        c = c * static_cast<float>(0.92 + 0.06 * std::sin(x * 2.2) * std::sin(y * 2.2) + 0.05 * noise.Fbm(x / 20, y / 20, 3));
        // Seams are dark below 1.2 pixels. Thread shows from 4 to 5.2, cut into dashes of about 5
        // pixels with gaps of 4 along horizontal and vertical seams.
        if (seam < 1.2)
            c = c * 0.6f;
        else if (seam > 4 && seam < 5.2 && Fract((x + y) / 9) < 0.55)
            c = Mix(c, Colour::Hex(0xF8F4E8), 0.7);
        return c;
    });
    return img;
}

QImage TieDye()
{
    QImage img = NewPicture();
    const Noise noise(541);
    const Gradient rainbow { Colour::Hex(0xE8302E), Colour::Hex(0xF08A1E), Colour::Hex(0xF8E030), Colour::Hex(0x3AB84A),
                             Colour::Hex(0x2E7AD8), Colour::Hex(0x8A3AC0), Colour::Hex(0xE8302E) };
    Shade(img, [&](double x, double y) {
        const double dx = x - W * 0.5, dy = y - H * 0.5;
        const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        // Dye soaked into a twisted cloth: colour follows the spiral, blurred by the folds.
        const double spiral = a / (2 * Pi) * 2 + r / 140 + noise.Fbm(x / 90, y / 90, 4) * 0.25;
        Colour c = rainbow.Cyclic(spiral);
        // White where the binding kept the dye out: ragged rays along the folds.
        const double fold = std::fabs(std::sin((a * 3 + r / 140 * 2 * Pi) + noise.Fbm(x / 40, y / 40, 3) * 0.8));
        const double resist = SmoothStep(0.15, 0.0, fold) * (0.6 + 0.4 * noise.At(x / 6, y / 6));
        c = Mix(c, Colour::Hex(0xF8F4F0), resist * 0.85);
        return c * static_cast<float>(0.92 + 0.1 * noise.At(x / 2.5, y / 2.5));
    });
    return img;
}

QImage ChevronParquet()
{
    QImage img = NewPicture();
    const Noise grain(551);
    constexpr double Column = 90, Plank = 30;
    Shade(img, [&](double x, double y) {
        const int col = static_cast<int>(std::floor(x / Column));
        const double u = x / Column - col;
        // Planks cut at 45 degrees: each column slopes the other way.
        const double slope = (col % 2 ? 1 : -1) * (u - 0.5) * Column;
        const double along = y + slope;
        // along drops below 0 near the top; floor gives those planks negative numbers of their own
        // and keeps v within 0 .. 1.
        const int plank = static_cast<int>(std::floor(along / Plank));
        const double v = along / Plank - plank;
        const std::uint64_t h = Hash(col, plank, 552);
        const Colour oak = Mix(Colour::Hex(0x8A5A2E), Colour::Hex(0xC8904E), HashUnit(col, plank, 553));
        // Grain along the plank with a few knots' swirls.
        const double lx = u * Column * 0.7 + static_cast<double>(h % 1000);
        const double lines = std::sin((v * 6 + grain.Fbm(lx / 60, v * 2 + plank, 4) * 2.5) * 2 * Pi * 1.5);
        Colour c = oak * static_cast<float>(0.88 + 0.1 * lines + 0.05 * grain.At(lx / 3, v * 30));
        // Gaps between the planks and along the column seams.
        const double gap = std::min({ v, 1 - v }) * Plank / 1.41;
        const double seam = std::min(u, 1 - u) * Column;
        const double edge = std::min(gap, seam);
        c = c * static_cast<float>(0.55 + 0.45 * SmoothStep(0.3, 1.4, edge));
        return c;
    });
    Vignette(img, 0.3);
    return img;
}

QImage KnittedJumper()
{
    QImage img = NewPicture();
    // The picture is 72 by 60 stitches, so the 30-row pattern fits twice and the 12-stitch star
    // repeat six times.
    constexpr double StitchW = 10, StitchH = 9;
    const Colour red = Colour::Hex(0xB01E24), cream = Colour::Hex(0xF0E8D8), navy = Colour::Hex(0x1E2A4A), green = Colour::Hex(0x2E6A3A);
    // An eight-pointed star, the classic snowflake of northern knitwear.
    const char* const star[] = { "....X....", "X...X...X", ".X.XXX.X.", "..XX.XX..", "XXX...XXX",
                                 "..XX.XX..", ".X.XXX.X.", "X...X...X", "....X...." };
    auto motif = [&](int i, int j) {
        const int band = j % 30;
        if (band < 2 || band == 28 || band == 29)
            return navy;
        if (band == 2 || band == 27)
            return (i % 2) ? cream : navy;
        if (band >= 4 && band <= 6) { // a zigzag two stitches thick
            const int zig = std::abs(i % 6 - 3);
            const int row = band - 4;
            // zig runs 3, 2, 1, 0, 1, 2. At the turning points 3 and 0 one of the two stitches
            // falls outside the three rows, so the line is single there.
            return row == zig || row == zig - 1 ? cream : red;
        }
        if (band >= 9 && band <= 17) { // stars
            // The star fills 9 of 12 columns; si is -1, 9 or 10 in the plain ones, so the range
            // check has to come before star is indexed.
            const int si = ((i % 12) + 12) % 12 - 1;
            const bool on = si >= 0 && si < 9 && star[band - 9][si] == 'X';
            return on ? cream : red;
        }
        if (band >= 20 && band <= 24) { // a row of small diamonds
            const int across = std::abs(i % 8 - 4);
            const int row = band - 20;
            // Half-widths of 0, 1, 2, 1, 0 make the rows 1, 3, 5, 3 and 1 stitches wide.
            return across <= std::min(row, 4 - row) ? green : red;
        }
        return (band == 3 || band == 7 || band == 19 || band == 25) && (i % 4 == 0) ? cream : red;
    };
    const Noise fuzz(561);
    Shade(img, [&](double x, double y) {
        const int i = static_cast<int>(x / StitchW);
        const int j = static_cast<int>(y / StitchH);
        const double u = x / StitchW - i, v = y / StitchH - j;
        // Each stitch is a V of two slanted legs; light catches the middle of each leg.
        const double leg = u < 0.5 ? std::fabs((u - 0.05) - (1 - v) * 0.42) : std::fabs((0.95 - u) - (1 - v) * 0.42);
        const double yarn = 1 - SmoothStep(0.12, 0.26, leg);
        // 0.26 is also where yarn reaches 0: brightness falls from 1.05 on the leg's axis to 0.7
        // there, and further out the dark gap colour takes over completely.
        const Colour c = motif(i, j) * static_cast<float>(0.7 + 0.35 * (1 - leg / 0.26) + 0.08 * fuzz.At(x / 1.5, y / 1.5));
        return Mix(motif(i, j) * 0.35f, c, yarn);
    });
    return img;
}

QImage ZigzagWeave()
{
    QImage img = NewPicture();
    const std::vector<Colour> bands { Colour::Hex(0x2E2A4A), Colour::Hex(0xE8702E), Colour::Hex(0xF0C040), Colour::Hex(0xF4ECDC),
                                      Colour::Hex(0x3A9A9A), Colour::Hex(0xC83A5A), Colour::Hex(0x8A5AB0), Colour::Hex(0x3A6AC0) };
    // The ten runs add up to 91 pixels and share eight colours, so the last two runs of a repeat
    // take the colours of its first two.
    const std::vector<double> widths { 14, 6, 10, 4, 16, 8, 5, 12, 7, 9 };
    double total = 0;
    for (double w : widths)
        total += w;
    const Noise threads(571);
    Shade(img, [&](double x, double y) {
        constexpr double Period = 60;
        const double zig = std::fabs(Fract(x / Period) - 0.5) * Period * 1.1;
        double along = y + zig + 10 * std::sin(x / 211.0);
        // Widths repeat with a slow drift of colours down the cloth.
        const double cycle = std::floor(along / total);
        double pos = along - cycle * total;
        size_t k = 0;
        // Example: pos = 25 passes the runs of 14 and 6 and stops 5 pixels into the third. The
        // last run is never passed, so k stays a valid index.
        while (k + 1 < widths.size() && pos > widths[k]) {
            pos -= widths[k];
            ++k;
        }
        const Colour c = bands[(k + static_cast<size_t>(cycle) * 3) % bands.size()];
        // Fine threads: vertical warp showing between the coloured weft.
        const double weft = 0.85 + 0.15 * std::sin(along * 2.4);
        const double warp = 0.92 + 0.08 * std::sin(x * 3.1);
        return c * static_cast<float>(weft * warp + 0.04 * threads.At(x / 2, y / 2));
    });
    return img;
}

} // namespace

Theme PatternTheme()
{
    return { "patterns", "Узоры",
             {
                 { "tartan", Tartan },
                 { "blue_waves", BlueWaves },
                 { "guilloche", Guilloche },
                 { "marbled_paper", MarbledPaper },
                 { "op_art", OpArt },
                 { "quilt", Quilt },
                 { "tie_dye", TieDye },
                 { "parquet", ChevronParquet },
                 { "knitted", KnittedJumper },
                 { "zigzag", ZigzagWeave },
             } };
}
