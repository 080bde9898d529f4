// Night sky: the Milky Way, an aurora, a nebula, a spiral galaxy, star trails, a city at
// dusk under a crescent moon, a ringed planet over a cratered moon and a comet.

#include "tools/catalog/Noise.h"
#include "tools/catalog/Raster.h"
#include "tools/catalog/Rng.h"
#include "tools/catalog/Scenery.h"
#include "tools/catalog/Themes.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int W = PictureWidth;
constexpr int H = PictureHeight;

// Star colours from hot to cool.
const Gradient StarColours { Colour::Hex(0xA8C0FF), Colour::Hex(0xE8EEFF), Colour::Hex(0xFFF8E8), Colour::Hex(0xFFE0A8),
                             Colour::Hex(0xFFB880) };

// Out-of-range coordinates are dropped, so callers may pass neighbours of an edge pixel without
// checking. The scan line is read as QRgb, which requires an image with 32-bit pixels.
void AddLight(QImage& image, int x, int y, Colour c)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    auto* px = reinterpret_cast<QRgb*>(image.scanLine(y)) + x;
    *px = (Colour::FromRgb(*px) + c).ToRgb();
}

// A star field above row `maxY`: mostly faint points, a few bright stars with a glow and
// four thin spikes. `density` scales how many there are at each point (0 .. 1).
template <class Density>
void PaintStars(QImage& image, int count, double maxY, std::uint64_t seed, Density density)
{
    // Every candidate star takes the same five draws, in the same order, before the density test
    // can reject it. Changing `density` therefore hides or shows stars without moving the others;
    // an extra draw inside the loop would reshuffle the whole sky.
    Rng rng(seed);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Plus adds colours instead of covering, so glows and spikes brighten the sky and each other.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0, W), y = rng.Range(0, maxY);
        const double rank = rng.Uniform(); // most stars are faint, a few in a hundred bright
        const Colour c = StarColours.At(rng.Uniform());
        if (rng.Uniform() > density(x, y))
            continue;
        // The twelfth power keeps nearly all of these stars close to the floor of 0.22: rank 0.5
        // adds almost nothing, while rank 0.98 gives about 0.81.
        if (rank < 0.985) {
            // A faint star: light shared between the four pixels around its position.
            const double b = 0.22 + 0.75 * std::pow(rank, 12);
            // Pixel centres lie at half coordinates, hence the 0.5. For x = 10.75 the shifted
            // position is 10.25, so column 10 gets 75 % of the light and column 11 gets 25 %. The
            // four weights sum to 1, so a star's brightness does not depend on where it falls
            // between pixels.
            const int ix = static_cast<int>(x - 0.5), iy = static_cast<int>(y - 0.5);
            const double fx = x - 0.5 - ix, fy = y - 0.5 - iy;
            AddLight(image, ix, iy, c * static_cast<float>(b * (1 - fx) * (1 - fy)));
            AddLight(image, ix + 1, iy, c * static_cast<float>(b * fx * (1 - fy)));
            AddLight(image, ix, iy + 1, c * static_cast<float>(b * (1 - fx) * fy));
            AddLight(image, ix + 1, iy + 1, c * static_cast<float>(b * fx * fy));
            continue;
        }
        // Stretches the top 1.5 % of ranks to 0 .. 1. Rank 0.997 gives 0.8, so r is 3.6, the glow
        // reaches 9 pixels and the spikes 25. Spikes need a rank above 0.994.
        const double magnitude = (rank - 0.985) / 0.015;
        const double r = 1.2 + magnitude * 3;
        QRadialGradient glow(QPointF(x, y), r * 2.5);
        glow.setColorAt(0, c.ToQColor(255));
        glow.setColorAt(0.2, c.ToQColor(170));
        glow.setColorAt(1, c.ToQColor(0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(x, y), r * 2.5, r * 2.5);
        if (magnitude > 0.6) {
            const double spike = r * 7;
            QLinearGradient horizontal(x - spike, y, x + spike, y);
            horizontal.setColorAt(0, c.ToQColor(0));
            horizontal.setColorAt(0.5, c.ToQColor(180));
            horizontal.setColorAt(1, c.ToQColor(0));
            p.setPen(QPen(QBrush(horizontal), 1.2));
            p.drawLine(QPointF(x - spike, y), QPointF(x + spike, y));
            QLinearGradient vertical(x, y - spike, x, y + spike);
            vertical.setColorAt(0, c.ToQColor(0));
            vertical.setColorAt(0.5, c.ToQColor(180));
            vertical.setColorAt(1, c.ToQColor(0));
            p.setPen(QPen(QBrush(vertical), 1.2));
            p.drawLine(QPointF(x, y - spike), QPointF(x, y + spike));
        }
    }
}

void PaintStars(QImage& image, int count, double maxY, std::uint64_t seed)
{
    PaintStars(image, count, maxY, seed, [](double, double) { return 1.0; });
}

// Spreads the gradient from the top row down to `horizon`. Rows below it ask for positions above
// 1, and the pictures that use this paint land or water over the lower part afterwards.
void NightGradient(QImage& image, const Gradient& g, double horizon)
{
    Shade(image, [&](double, double y) { return g.At(y / horizon); });
}

QImage MilkyWay()
{
    // Painted from back to front: sky, galactic band, stars, peaks, shore with pines, water. Each
    // step draws over the earlier ones, so the order decides what hides what.
    QImage img = NewPicture();
    NightGradient(img, { Colour::Hex(0x03040C), Colour::Hex(0x0A0E24), Colour::Hex(0x1E1E3E), Colour::Hex(0x4A3040) }, 380);
    // The band of the galaxy: a glow along a tilted line, torn by dark dust lanes.
    const Noise noise(301);
    // Measured in radians with y pointing down, so the band rises to the right. `across` is the
    // signed distance in pixels from the tilted line through (380, 200), and the star density
    // below uses it too, which keeps the stars thickest on the glow.
    const double angle = -0.6;
    const double ca = std::cos(angle), sa = std::sin(angle);
    auto across = [&](double x, double y) { return (x - 380) * -sa + (y - 200) * ca; };
    Transform(img, [&](double x, double y, Colour c) {
        const double along = (x - 380) * ca + (y - 200) * sa;
        // The noise depends almost only on `along`, so it bends the band sideways by up to about
        // 30 pixels instead of roughening it.
        const double d = across(x, y) + noise.Fbm(along / 200, 0.5, 3) * 30;
        const double band = std::exp(-std::pow(d / 85, 2));
        const double cloud = 0.55 + 0.45 * noise.Fbm(x / 60.0, y / 60.0, 6);
        // Dividing `along` by 150 but `d` by 40 stretches the lanes along the band. The Gaussian
        // of width 35, against 85 for the glow, keeps them near its middle.
        const double dust = SmoothStep(0.55, 0.85, noise.Ridged(along / 150, d / 40 + 3, 5)) * std::exp(-std::pow(d / 35, 2));
        const double glow = band * cloud * (1 - 0.85 * dust);
        const Colour warm = Mix(Colour::Hex(0xB8C0E8), Colour::Hex(0xF0D8B8), SmoothStep(0.6, 1, band));
        return c + warm * static_cast<float>(glow * 0.55);
    });
    // The chance of keeping a star is 1 on the band's line and sinks towards 0.35 far from it.
    PaintStars(img, 5000, 380, 302, [&](double x, double y) { return 0.35 + 0.65 * std::exp(-std::pow(across(x, y) / 90, 2)); });
    Ridge peaks { 360, 70, 180, 6, true, Colour::Hex(0x1A1E32), Colour::Hex(0x0C0E1A), 80, 0.1, 0.5 };
    const auto peakLine = RidgeLine(peaks, 303);
    PaintRidge(img, peaks, peakLine, 303);
    Ridge shore { 410, 12, 120, 5, false, Colour::Hex(0x05060A), Colour::Hex(0x030306), 30, 0.05 };
    // The line is computed once and shared, so that the pines stand on the same profile that
    // PaintRidge fills.
    const auto shoreLine = RidgeLine(shore, 304);
    PaintRidge(img, shore, shoreLine, 304);
    PaintPines(img, shoreLine, 9, 16, 40, Colour::Hex(0x07080C), 305);
    PaintWater(img, { 414, Colour::Hex(0x06081A), 0.25, 2, 0 }, 306);
    return img;
}

QImage Aurora()
{
    QImage img = NewPicture();
    NightGradient(img, { Colour::Hex(0x020814), Colour::Hex(0x061A2A), Colour::Hex(0x0E2A38) }, 360);
    PaintStars(img, 2500, 360, 311);
    const Noise noise(312);
    // One sheet of light. Its lower edge swings around row `base` by about `amplitude`, with bends
    // about `scale` pixels long. Going up, the light drops to 37 % after `height` pixels and
    // shifts from `low` to `high`.
    struct Curtain {
        double base, amplitude, height, scale;
        Colour low, high;
    };
    const Curtain curtains[] = {
        { 250, 70, 110, 260, Colour::Hex(0x30FF90), Colour::Hex(0xB040C0) },
        { 180, 50, 80, 200, Colour::Hex(0x40F0B0), Colour::Hex(0x4060E0) },
        { 300, 40, 70, 340, Colour::Hex(0x60FF60), Colour::Hex(0xE04080) },
    };
    Transform(img, [&](double x, double y, Colour c) {
        // The lowest edge hangs near row 340 at most, so rows below 370 would get no light anyway.
        if (y > 370)
            return c;
        Colour light;
        int k = 0;
        for (const Curtain& cu : curtains) {
            // The counter shifts the noise lookups, giving each curtain its own folds and rays.
            ++k;
            const double edge = cu.base + cu.amplitude * noise.Fbm(x / cu.scale + k * 3, k, 4);
            const double above = edge - y;
            if (above < -6)
                continue;
            const double lower = SmoothStep(-6, 4, above); // a sharp lower hem
            // Without the max, the exponential would exceed 1 in the few hem pixels below the
            // edge, where `above` is negative.
            const double fade = std::exp(-std::max(0.0, above) / cu.height);
            // Rays: bright streaks along the curtain, stretched upwards.
            const double rays = 0.35 + 0.65 * std::pow(0.5 + 0.5 * noise.Fbm(x / 5.0 + k * 11, y / 260.0, 3), 2);
            // The upper colour is reached at 2.2 heights: 242 pixels above the edge for the first
            // curtain.
            const double t = Clamp01(above / (cu.height * 2.2));
            light += Mix(cu.low, cu.high, t) * static_cast<float>(lower * fade * rays * 0.8);
        }
        // Screen blending: the remaining darkness of sky and light is multiplied. A sky of 0.5
        // under a light of 0.5 gives 0.75, where a plain sum would already be full white, so
        // overlapping curtains keep their colours.
        return Colour(1 - (1 - c.r) * (1 - light.r), 1 - (1 - c.g) * (1 - light.g), 1 - (1 - c.b) * (1 - light.b));
    });
    Ridge hills { 385, 30, 220, 6, false, Colour::Hex(0x4A5A6A), Colour::Hex(0x2A3440), 60, 0.12, 0, -1,
                  Colour::Hex(0x30A080), 0.12 };
    const auto hillLine = RidgeLine(hills, 313);
    PaintRidge(img, hills, hillLine, 313);
    PaintPines(img, hillLine, 10, 14, 34, Colour::Hex(0x08100E), 314);
    PaintWater(img, { 405, Colour::Hex(0x041018), 0.25, 1.6, 0 }, 315);
    // Comes after the water, so that the near bank and its tall pines stand in front of it.
    Ridge bank { 505, 18, 160, 5, false, Colour::Hex(0x1A2228), Colour::Hex(0x0E1418), 40, 0.15 };
    const auto bankLine = RidgeLine(bank, 316);
    PaintRidge(img, bank, bankLine, 316);
    PaintPines(img, bankLine, 140, 170, 260, Colour::Hex(0x050A08), 317);
    return img;
}

QImage Nebula()
{
    QImage img = NewPicture();
    const Noise a(321), b(322), dust(323);
    const Gradient gas { Colour::Hex(0x05020C), Colour::Hex(0x3A0E4A), Colour::Hex(0xC02E6A), Colour::Hex(0xF08A5A),
                         Colour::Hex(0xFFE0B0) };
    const Colour oxygen = Colour::Hex(0x1E8AB0);
    Shade(img, [&](double x, double y) {
        const double px = x / 260, py = y / 260;
        // Folded noise: the noise is looked up where other noise points to, giving wisps.
        const double qx = a.Fbm(px, py, 5), qy = a.Fbm(px + 5.2, py + 1.3, 5);
        // The added constants read the same noise field in distant places, so `rx` and `ry` vary
        // independently although both come from `b`.
        const double rx = b.Fbm(px + 1.2 * qx + 1.7, py + 1.2 * qy + 9.2, 4);
        const double ry = b.Fbm(px + 1.2 * qx + 8.3, py + 1.2 * qy + 2.8, 4);
        const double f = a.Fbm(px + 1.1 * rx, py + 1.1 * ry, 6) * 0.5 + 0.5;
        // Brightest towards a core right of the middle.
        const double core = std::exp(-std::pow(std::hypot(x - 420, y - 250) / 300, 2));
        // The bracket is 1.2 at the core and falls to 0.35 far away, so the outskirts stay in the
        // dark third of the gradient. The clamp catches products above 1 near the core.
        Colour c = gas.At(Clamp01(SmoothStep(0.25, 0.85, f) * (0.35 + 0.85 * core)));
        // Blue gas appears where the first warp is strong, and is weakened by up to 60 % at the
        // core so that the warm colours win there.
        c = c + oxygen * static_cast<float>(SmoothStep(0.2, 0.8, std::hypot(qx, qy)) * 0.35 * (1 - core * 0.6));
        // Shifting the lookup by `rx` and `ry` makes the dust lanes swirl with the gas. A full
        // lane still lets a quarter of the light through.
        const double lane = SmoothStep(0.6, 0.9, dust.Ridged(px * 1.5 + rx, py * 1.5 + ry, 4));
        return c * static_cast<float>(1 - 0.75 * lane);
    });
    // Added after the gas, so the dust lanes do not dim the stars. With no ground in this picture,
    // they fill the full height.
    PaintStars(img, 3500, H, 324);
    return img;
}

QImage Galaxy()
{
    QImage img = NewPicture();
    const Noise noise(331);
    const QPointF centre(370, 270);
    const double tilt = 0.5, turn = -0.35;
    const double ct = std::cos(turn), st = std::sin(turn);
    Shade(img, [&](double x, double y) {
        // Into the plane of the galaxy: unrotate, then undo the foreshortening.
        const double dx = x - centre.x(), dy = y - centre.y();
        // Dividing by `tilt` turns the ellipse seen in the picture back into a circle: 100 pixels
        // along the short axis count as 200 in the plane. All shapes below are computed in this
        // flat plane.
        const double gx = dx * ct + dy * st, gy = (-dx * st + dy * ct) / tilt;
        const double r = std::hypot(gx, gy) / 520;
        const double th = std::atan2(gy, gx);
        // Constant along a logarithmic spiral, so each arm follows one value. The 0.02 keeps the
        // logarithm finite at the centre, where r is 0.
        const double spiral = th - std::log(r + 0.02) * 2.2;
        // Doubling the angle gives two opposite arms and also hides the jump of atan2 from Pi to
        // -Pi, since the cosine sees two whole turns. The cube narrows the arms: halfway down, 0.5
        // becomes 0.125.
        const double arms = std::pow(0.5 + 0.5 * std::cos(2 * spiral), 3);
        const double clump = 0.6 + 0.6 * noise.Fbm(gx / 30, gy / 30, 5);
        const double disc = std::exp(-r * 2.6);
        const double bulge = std::exp(-std::pow(r / 0.09, 2));
        // The same spiral offset by 0.9 in phase, or 0.45 radians of angle, so a thin dark lane
        // runs beside each arm.
        const double laneSpiral = std::pow(0.5 + 0.5 * std::cos(2 * spiral - 0.9), 8) * std::exp(-r * 2);
        Colour c = Colour::Hex(0x020308);
        c += Colour::Hex(0xA8C0FF) * static_cast<float>(disc * arms * clump * 0.9);
        c += Colour::Hex(0x303860) * static_cast<float>(disc * clump * 0.6); // the faint disc between the arms
        c += Colour::Hex(0xFFE8C0) * static_cast<float>(disc * 0.35 + bulge * 1.1);
        // Multiplies the light gathered so far, so it must follow the disc and bulge terms. The
        // pink knots are added later and stay undimmed.
        c = c * static_cast<float>(1 - 0.7 * laneSpiral * clump);
        // Pink star-forming knots along the arms.
        const double knots = SmoothStep(0.55, 0.8, noise.Fbm(gx / 9 + 40, gy / 9, 3)) * arms * disc;
        c += Colour::Hex(0xFF5A9A) * static_cast<float>(knots * 1.2);
        return c;
    });
    PaintStars(img, 4000, H, 332);
    // A few distant galaxies as small smudges.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    Rng rng(333);
    for (int i = 0; i < 14; ++i) {
        const QPointF at(rng.Range(20, W - 20), rng.Range(20, H - 20));
        // Skips smudges that would fall on the main galaxy. The factor 1.6 makes the excluded area
        // an ellipse, 330 pixels to each side but only about 206 up and down. Skipped ones are not
        // replaced, so fewer than 14 may appear.
        if (std::hypot(at.x() - centre.x(), (at.y() - centre.y()) * 1.6) < 330)
            continue;
        // Save and restore stop the shifts and rotations of successive smudges from piling up.
        p.save();
        p.translate(at);
        p.rotate(rng.Range(0, 180));
        const double s = rng.Range(4, 10);
        QRadialGradient g(QPointF(0, 0), s);
        g.setColorAt(0, QColor(255, 230, 200, 160));
        g.setColorAt(1, QColor(120, 140, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // Set after the rotation, so the squashing follows the smudge's own turned axis. It
        // flattens the gradient along with the outline.
        p.scale(1, rng.Range(0.3, 0.7));
        p.drawEllipse(QPointF(0, 0), s, s);
        p.restore();
    }
    return img;
}

QImage StarTrails()
{
    QImage img = NewPicture();
    NightGradient(img, { Colour::Hex(0x02040E), Colour::Hex(0x0A1530), Colour::Hex(0x1E2A50), Colour::Hex(0x5A4050) }, 420);
    // A long exposure: every star draws an arc round the pole.
    const QPointF pole(520, 90);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    Rng rng(341);
    for (int i = 0; i < 1700; ++i) {
        // The square root spreads stars evenly over the area: a draw of 0.25 already lands halfway
        // out. A plain radius would crowd them round the pole. The 3 keeps the smallest arc from
        // shrinking to nothing.
        const double r = std::sqrt(rng.Uniform()) * 720 + 3;
        const double start = rng.Range(0, 360);
        const double brightness = std::pow(rng.Uniform(), 3);
        const Colour c = StarColours.At(rng.Uniform());
        p.setPen(QPen(c.ToQColor(static_cast<int>(40 + 215 * brightness)), 0.7 + brightness * 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree. All arcs span the same 40 degrees, as stars do
        // in one exposure, so those far from the pole draw longer trails.
        p.drawArc(QRectF(pole.x() - r, pole.y() - r, 2 * r, 2 * r), static_cast<int>(start * 16), 40 * 16);
    }
    // A QImage takes one active painter at a time, so this one must end before the helpers below
    // paint into the picture.
    p.end();
    Ridge hill { 430, 45, 300, 5, false, Colour::Hex(0x1A2030), Colour::Hex(0x0A0C14), 110, 0.3, 0.3 };
    auto hillLine = RidgeLine(hill, 342);
    // Smaller y is higher, so this raises a knoll of 70 pixels at column 200, fading to 37 % of
    // that 160 pixels away. It has to run before PaintRidge and the LineAt calls, which then all
    // see the raised hill.
    for (int x = 0; x < W; ++x)
        hillLine[static_cast<size_t>(x)] -= 70 * std::exp(-std::pow((x - 200) / 160.0, 2));
    PaintRidge(img, hill, hillLine, 342);
    // A lone tree on the hill and a lit cabin window.
    std::vector<double> treeLine(W, LineAt(hillLine, 200) + 6);
    // `treeLine` holds one level for all columns, 6 pixels below the hilltop at column 200, so the
    // foot of the tree sinks into the ground.
    PaintRoundTrees(img, treeLine, 2000, 150, 150, { Colour::Hex(0x141A26) }, 343);
    PaintGrass(img, 470, 900, Colour::Hex(0x141C28), 344);
    QPainter q(&img);
    q.setRenderHint(QPainter::Antialiasing);
    // Four pixels below the hill line, so no sky shows under the cabin where the ground slopes.
    const double cabinX = 470, ground = LineAt(hillLine, 470) + 4;
    QPainterPath cabin;
    cabin.moveTo(cabinX - 30, ground);
    cabin.lineTo(cabinX - 30, ground - 26);
    cabin.lineTo(cabinX, ground - 46);
    cabin.lineTo(cabinX + 30, ground - 26);
    cabin.lineTo(cabinX + 30, ground);
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(8, 9, 14));
    q.drawPath(cabin);
    // The glow goes over the dark wall and the window over the glow, which keeps the pane crisp.
    QRadialGradient lamp(QPointF(cabinX + 10, ground - 16), 40);
    lamp.setColorAt(0, QColor(255, 200, 110, 120));
    lamp.setColorAt(1, QColor(255, 160, 60, 0));
    q.setBrush(lamp);
    q.drawEllipse(QPointF(cabinX + 10, ground - 16), 40, 40);
    q.setBrush(QColor(255, 210, 120));
    q.drawRect(QRectF(cabinX + 4, ground - 21, 12, 10));
    return img;
}

QImage DuskCity()
{
    QImage img = NewPicture();
    NightGradient(img, { Colour::Hex(0x0A1238), Colour::Hex(0x243A80), Colour::Hex(0x7A5A8A), Colour::Hex(0xE88A5A),
                         Colour::Hex(0xF8C070) }, 380);
    // Stops at row 200, above the bright bands near the horizon.
    PaintStars(img, 700, 200, 351);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A thin crescent with the rest of the disc faintly lit by the earth.
    const QPointF moon(560, 110);
    const double mr = 26;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 70, 110, 120));
    p.drawEllipse(moon, mr, mr);
    QPainterPath disc, shadow;
    disc.addEllipse(moon, mr, mr);
    // An equal circle shifted up and to the left cuts the disc, leaving a crescent at the lower
    // right that is about 10 pixels thick at its widest.
    shadow.addEllipse(moon + QPointF(-9, -4), mr, mr);
    p.setBrush(QColor(250, 240, 210));
    p.drawPath(disc.subtracted(shadow));
    QRadialGradient venus(QPointF(180, 170), 14);
    venus.setColorAt(0, QColor(255, 255, 240, 255));
    venus.setColorAt(0.2, QColor(255, 250, 220, 200));
    venus.setColorAt(1, QColor(255, 240, 200, 0));
    p.setBrush(venus);
    p.drawEllipse(QPointF(180, 170), 14, 14);
    // The skyline: blocks of different heights, some with roofs and masts, lit windows.
    Rng rng(352);
    const double street = 392;
    // The far layer is taller and lighter; the near one is lower and darker and covers its feet.
    for (int layer = 0; layer < 2; ++layer) {
        double x = -10;
        while (x < W) {
            const double w = rng.Range(26, 70);
            const double h = layer == 0 ? rng.Range(90, 230) : rng.Range(40, 130);
            const QColor body = layer == 0 ? QColor(22, 24, 44) : QColor(12, 12, 24);
            p.setBrush(body);
            // Reaches 2 pixels below the street line, which leaves no gap at the water's edge.
            p.drawRect(QRectF(x, street - h, w, h + 2));
            switch (rng.Int(4)) {
            case 0: { // a pointed roof
                QPolygonF roof({ QPointF(x, street - h), QPointF(x + w / 2, street - h - w * 0.4), QPointF(x + w, street - h) });
                p.drawPolygon(roof);
                break;
            }
            case 1: // a mast with a red light
                p.drawRect(QRectF(x + w / 2 - 1, street - h - 30, 2, 30));
                p.setBrush(QColor(255, 60, 40));
                p.drawEllipse(QPointF(x + w / 2, street - h - 31), 2.2, 2.2);
                break;
            default: break;
            }
            const double wx = 5, wy = 9;
            // Windows repeat every 10 pixels across and 13 down, with at least 3 pixels of wall
            // kept on the right. A block 26 wide gets two columns, at offsets 5 and 15.
            for (double yy = street - h + 8; yy < street - 6; yy += wy + 4) {
                for (double xx = x + 5; xx < x + w - wx - 3; xx += wx + 5) {
                    if (!rng.Chance(layer == 0 ? 0.35 : 0.5))
                        continue;
                    const Colour lit = Mix(Colour::Hex(0xFFD890), Colour::Hex(0xFFF4E0), rng.Uniform()) *
                        static_cast<float>(rng.Range(0.6, 1.0));
                    p.setBrush(lit.ToQColor());
                    p.drawRect(QRectF(xx, yy, wx, wy));
                }
            }
            // Neighbours may overlap by 4 pixels or stand up to 6 apart. As the narrowest block is
            // 26 wide, x always advances and the loop ends.
            x += w + rng.Range(-4, 6);
        }
    }
    p.end();
    // A river in front mirrors the lights in long, broken streaks.
    PaintWater(img, { street, Colour::Hex(0x0A1028), 0.2, 6, 0 }, 353);
    // The embankment and street lamps follow the water, since they stand in front of it. The posts
    // end at row 505, where the dark wall begins.
    QPainter q(&img);
    q.setRenderHint(QPainter::Antialiasing);
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(10, 10, 18));
    q.drawRect(QRectF(0, 505, W, 40));
    q.setBrush(QColor(40, 36, 40));
    q.drawRect(QRectF(0, 503, W, 4));
    for (double x = 40; x < W; x += 110) {
        q.setBrush(QColor(20, 20, 28));
        q.drawRect(QRectF(x - 2, 430, 4, 75));
        QRadialGradient lamp(QPointF(x, 428), 30);
        lamp.setColorAt(0, QColor(255, 220, 150, 230));
        lamp.setColorAt(0.2, QColor(255, 200, 120, 120));
        lamp.setColorAt(1, QColor(255, 180, 90, 0));
        q.setBrush(lamp);
        q.drawEllipse(QPointF(x, 428), 30, 30);
    }
    return img;
}

QImage RingedPlanet()
{
    QImage img = NewPicture();
    Shade(img, [](double, double) { return Colour::Hex(0x020308); });
    PaintStars(img, 3000, H, 361);
    const Noise noise(362);
    const QPointF c(450, 190);
    const double R = 120;
    const double tilt = 0.28, lean = -0.3;
    const double cl = std::cos(lean), sl = std::sin(lean);
    const Gradient bands { Colour::Hex(0xE8D0A0), Colour::Hex(0xC89A62), Colour::Hex(0xF0E0C0), Colour::Hex(0xA8784A),
                           Colour::Hex(0xE0C090) };
    Transform(img, [&](double x, double y, Colour sky) {
        const double dx = x - c.x(), dy = y - c.y();
        const double u = dx * cl + dy * sl, v = -dx * sl + dy * cl; // along and across the ring plane
        // Ring: a flat annulus seen nearly edge-on.
        const double rr = std::hypot(u, v / tilt) / R;
        // `rr` is the distance in the ring's own plane, in planet radii. Outside 1.25 .. 2.25 the
        // alpha stays 0 and the default colour is never used.
        Colour ring;
        double ringAlpha = 0;
        if (rr > 1.25 && rr < 2.25) {
            const double gap = std::fabs(rr - 1.85) < 0.035 ? 0.1 : 1; // the dark division
            // The two sines vary the opacity between 0.2 and 0.9 as fine ringlets, and the steps
            // soften the inner and outer rims.
            ringAlpha = gap * (0.55 + 0.35 * std::sin(rr * 60) * std::sin(rr * 13)) * SmoothStep(1.25, 1.3, rr) * SmoothStep(2.25, 2.15, rr);
            ring = Mix(Colour::Hex(0xC8B090), Colour::Hex(0xF0E0C8), 0.5 + 0.5 * std::sin(rr * 25));
        }
        const double d = std::hypot(dx, dy) / R;
        Colour out = sky;
        // The half above the ring's long axis is the far one. It is mixed in before the planet,
        // which covers it, while the near half is mixed in afterwards and crosses the disc.
        const bool ringBehind = v < 0;
        if (ringBehind && ringAlpha > 0)
            out = Mix(out, ring, ringAlpha);
        // Inside the disc, (dx / R, dy / R, z) is the unit normal of a sphere, with z towards the
        // viewer; d < 1 also keeps the square root valid.
        if (d < 1) {
            const double z = std::sqrt(1 - d * d);
            // Bands by latitude, stirred a little, lit from the left.
            const double lat = v / R + noise.Fbm(u / 40, v / 12, 4) * 0.04;
            Colour planet = bands.Cyclic(lat * 5 + 0.3);
            // The normal against a light from the left, slightly above and in front, plus 0.2 of
            // ambient light. The disc's centre gets 0.83, and the far right edge clamps to 0.
            const double light = Clamp01(0.2 + 0.9 * (-(dx / R) * 0.7 + z * 0.7 - (dy / R) * 0.2));
            planet = planet * static_cast<float>(light * (0.7 + 0.3 * z));
            // (1 - d) * R is the distance to the rim in pixels, so only the outermost pixel is
            // blended, which smooths the edge.
            out = Mix(out, planet, Clamp01((1 - d) * R));
        }
        if (!ringBehind && ringAlpha > 0)
            out = Mix(out, ring, ringAlpha);
        return out;
    });
    // A grey, cratered moon surface below.
    const Noise ground(363);
    // Height of the ground at a point: rough noise plus the bowls and rims of nearby craters.
    // Overlapping craters simply add up.
    auto crater = [&](double x, double z) {
        double h = ground.Fbm(x / 8, z / 8, 4) * 0.6;
        const double cell = 3.0;
        // Each cell holds one crater, placed and sized by hashing the cell's indices, so every
        // sample nearby finds the same one. floor, unlike a cast, also rounds negative coordinates
        // down. Looking one cell around is enough: the largest radius is 1.9, and its rim ends at
        // 1.5 radii, or 2.85, within one cell of 3.
        const int ci = static_cast<int>(std::floor(x / cell)), cj = static_cast<int>(std::floor(z / cell));
        for (int i = ci - 1; i <= ci + 1; ++i) {
            for (int j = cj - 1; j <= cj + 1; ++j) {
                const double sx = (i + HashUnit(i, j, 364)) * cell, sz = (j + HashUnit(i, j, 365)) * cell;
                // The cube favours small craters: a hash of 0.5 gives radius 0.5, far from the
                // maximum of 1.9.
                const double r = 0.3 + std::pow(HashUnit(i, j, 366), 3) * 1.6;
                const double d = std::hypot(x - sx, z - sz) / r;
                // `d` is in crater radii. The bowl is deepest in the middle, at 0.35 of the
                // radius; the raised rim peaks at 1.1 and is gone at 1.5.
                if (d < 1)
                    h -= (1 - d * d) * r * 0.35;
                else if (d < 1.5)
                    h += (1 - std::fabs(d - 1.1) / 0.4) * r * 0.12 * (d < 1.5);
            }
        }
        return h;
    };
    Terrain t;
    t.cameraHeight = 2.2;
    t.horizon = 380;
    t.focal = 480;
    t.near = 1;
    t.far = 130;
    t.step = 0.012;
    t.haze = Colour::Hex(0x10101a);
    t.hazeDistance = 900;
    // For a height field with slopes gx and gz, (-gx, 1, -gz) points straight out of the surface.
    // The light comes low from the left, matching the planet, so crater walls facing it shine.
    // Level ground gets 0.15 + 0.45 = 0.6.
    PaintTerrain(img, t, crater, [&](double x, double z, double, double gx, double gz) {
        const double nx = -gx, ny = 1, nz = -gz;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        const double light = Clamp01((nx * -0.8 + ny * 0.45 + nz * 0.2) / len);
        const Colour dust = Mix(Colour::Hex(0x6A6866), Colour::Hex(0x9A9690), 0.5 + 0.5 * ground.At(x * 2, z * 2));
        return dust * static_cast<float>(0.15 + 1.0 * light);
    });
    return img;
}

QImage Comet()
{
    QImage img = NewPicture();
    NightGradient(img, { Colour::Hex(0x020510), Colour::Hex(0x0A1834), Colour::Hex(0x1A3050), Colour::Hex(0x40506A) }, 400);
    PaintStars(img, 3000, 400, 371);
    const Noise noise(372);
    const QPointF head(250, 300);
    const double axis = -0.95; // the tails point away from the sun, set below the horizon
    const double ca = std::cos(axis), sa = std::sin(axis);
    Transform(img, [&](double x, double y, Colour c) {
        const double dx = x - head.x(), dy = y - head.y();
        // `u` runs along the tails and `v` across them. Points with u <= 0 lie on the sunward side
        // and get only the glow of the head.
        const double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
        Colour light;
        if (u > 0) {
            // Dust tail: broad, curved and yellowish.
            const double bend = u * u / 900;
            // The dust tail widens as it bends away: at u = 300 its middle is 100 pixels off the
            // axis and its width is 72.
            const double width = 6 + u * 0.22;
            const double dust = std::exp(-u / 380) * std::exp(-std::pow((v - bend) / width, 2));
            light += Colour::Hex(0xFFF0D0) * static_cast<float>(dust * (0.75 + 0.25 * noise.Fbm(u / 80, v / 20, 3)));
            // Ion tail: straight, narrow, blue, with streamers.
            const double ion = std::exp(-u / 520) * std::exp(-std::pow((v + u * 0.02) / (3 + u * 0.05), 2));
            // Noise stretched far along u and tight across v makes long, thin streamers.
            light += Colour::Hex(0x6AB0FF) * static_cast<float>(ion * (0.6 + 0.6 * std::pow(0.5 + 0.5 * noise.Fbm(u / 300, v / 4, 3), 2)));
        }
        const double r = std::hypot(dx, dy);
        // Two falloffs in one: a sharp bright nucleus 7 pixels in scale inside a faint coma of 30.
        light += Colour::Hex(0xE8FFF0) * static_cast<float>(std::exp(-r / 7) * 1.5 + std::exp(-r / 30) * 0.4);
        return Colour(1 - (1 - c.r) * (1 - light.r), 1 - (1 - c.g) * (1 - light.g), 1 - (1 - c.b) * (1 - light.b));
    });
    Ridge mesa { 430, 25, 320, 4, false, Colour::Hex(0x3A3040), Colour::Hex(0x1A1620), 110, 0.3, 0.4 };
    auto mesaLine = RidgeLine(mesa, 373);
    // The product of the two steps is 1 from column 500 to 630 and falls to 0 over 30 pixels on
    // each side, giving a level top 90 pixels up with steep flanks.
    for (int x = 0; x < W; ++x) // a flat-topped butte on the right
        mesaLine[static_cast<size_t>(x)] -= 90 * SmoothStep(470, 500, x) * SmoothStep(660, 630, x);
    PaintRidge(img, mesa, mesaLine, 373);
    // Saguaro-like cacti on the plain.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(6, 5, 8));
    Rng rng(374);
    for (int i = 0; i < 6; ++i) {
        const double x = rng.Range(30, W - 30);
        // Places the foot 20 to 110 pixels below the skyline, so the cacti stand on the plain
        // rather than along its edge.
        const double base = LineAt(mesaLine, x) + rng.Range(20, 110);
        const double h = rng.Range(40, 110), w = h * 0.12;
        p.drawRoundedRect(QRectF(x - w / 2, base - h, w, h), w / 2, w / 2);
        // Each side is drawn for separately, so a cactus has no arm, one or two.
        for (int side : { -1, 1 }) {
            if (!rng.Chance(0.8))
                continue;
            const double armY = base - h * rng.Range(0.35, 0.6), armH = h * rng.Range(0.25, 0.45);
            p.drawRoundedRect(QRectF(side < 0 ? x - w * 2.2 : x, armY - w * 0.4, w * 2.2, w * 0.8), w * 0.4, w * 0.4);
            // The upright is centred 1.8 widths out and is 0.8 wide, so its outer edge meets the
            // end of the horizontal piece at 2.2 widths.
            p.drawRoundedRect(QRectF(x + side * w * 1.8 - w * 0.4, armY - armH, w * 0.8, armH), w * 0.4, w * 0.4);
        }
    }
    return img;
}

} // namespace

// Pairs each picture's identifier with the function that paints it. The functions themselves are
// handed over, not their results.
Theme NightSkyTheme()
{
    return { "nightsky", "Ночное небо",
             {
                 { "milky_way", MilkyWay },
                 { "aurora", Aurora },
                 { "nebula", Nebula },
                 { "galaxy", Galaxy },
                 { "star_trails", StarTrails },
                 { "dusk_city", DuskCity },
                 { "ringed_planet", RingedPlanet },
                 { "comet", Comet },
             } };
}
