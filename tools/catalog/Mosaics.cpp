// Mosaics: stained glass and a rose window, Roman tesserae, tumbling blocks, Truchet
// ribbons, kaleidoscopes, a Penrose tiling, pebbles, broken-tile work and glazed tiles.

#include "tools/catalog/Noise.h"
#include "tools/catalog/Raster.h"
#include "tools/catalog/Rng.h"
#include "tools/catalog/Themes.h"
#include "tools/catalog/Voronoi.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <complex>
#include <vector>

namespace {

// Paints a set of mosaic pictures, one function per picture, and lists those functions by name in
// a theme. In most of them a lambda handed to Shade works out the colour of one point from its
// coordinates, often by asking a Voronoi diagram or a grid which piece the point lies in,
// colouring the piece as a whole, and then darkening or blending near the piece's border. Tumbling
// blocks and the Penrose tiling are drawn as polygons with QPainter, and the kaleidoscopes paint a
// scene first and then sample it through folded coordinates. The random seeds are literals inside
// the picture functions, and the functions share no mutable state, so they can be called in
// whatever order suits.
constexpr double Pi = 3.14159265358979323846;
constexpr int W = PictureWidth;
constexpr int H = PictureHeight;

const Colour Lead = Colour::Hex(0x1E1C1A);

// Lead came between glass cells: dark, with a faint rounded highlight along its middle.
Colour WithLead(Colour glass, double edge, double halfWidth)
{
    // From this distance on, the blend weight below would be 0, so the glass can be returned
    // unchanged.
    if (edge >= halfWidth + 1)
        return glass;
    // With halfWidth 2.2, an edge distance of 2.2 or less is pure lead, 3.2 is pure glass, and 2.7
    // is an even mix.
    const double inside = Clamp01(halfWidth + 1 - edge); // 1 on the lead, soft for one pixel
    // Falls from 1 on the cell border to 0 at halfWidth, and is squared below so that the
    // highlight stays narrow. halfWidth must not be zero, because it is the divisor.
    const double ridge = Clamp01(1 - edge / halfWidth);
    const Colour lead = Lead + Colour(0.18f, 0.18f, 0.17f) * static_cast<float>(ridge * ridge);
    return Mix(glass, lead, SmoothStep(0, 1, inside));
}

// Glass: brighter towards the middle of the pane, with streaks and seeds in it.
Colour Glass(Colour base, const Voronoi::Hit& hit, double x, double y, const Noise& noise)
{
    // The noise is stretched: x is divided by 6 but y by 40, so it changes much faster sideways
    // and the streaks run up and down the pane.
    const double streak = noise.Fbm(x / 6.0, y / 40.0, 3);
    // 1 at the pane's site and 0 from 40 pixels away, which takes the brightness from 1.10 down to
    // 0.75 before the streaks are added.
    const double glow = Clamp01(1 - hit.distance / 40);
    return base * static_cast<float>(0.75 + 0.35 * glow + 0.12 * streak);
}

// The design is decided at a pane's site and not at the point being shaded, so a whole pane gets
// one base colour. Only the glass texture and the lead depend on the point itself.
QImage StainedGlass()
{
    QImage img = NewPicture();
    const Voronoi cells(34, 201);
    const Noise noise(202);
    const QPointF sun(W * 0.5, H * 0.58);
    const Gradient rays { Colour::Hex(0xFFD23C), Colour::Hex(0xF08A1E), Colour::Hex(0xD8401E) };
    const Gradient night { Colour::Hex(0x1E3A8A), Colour::Hex(0x3A2A8A), Colour::Hex(0x1E6A9A), Colour::Hex(0x5A2A7A) };
    const Gradient hills { Colour::Hex(0x2E8A3A), Colour::Hex(0x5AAA2E), Colour::Hex(0x1E6A4A) };
    Shade(img, [&](double x, double y) {
        const Voronoi::Hit hit = cells.At(x, y);
        const double sx = hit.siteX - sun.x(), sy = hit.siteY - sun.y();
        const double r = std::hypot(sx, sy);
        const double a = std::atan2(sy, sx);
        // Depends on the cell's id alone, so it is the same for all points of a pane.
        const double pick = HashUnit(static_cast<std::int64_t>(hit.id % 100000), 0, 7);
        Colour base;
        // Two sine waves added around 72% of the height. Since y grows downwards, a site with the
        // larger y lies in the hills, and that test comes first so that the hills cover the sun
        // and its rays.
        const double hill = H * 0.72 + 30 * std::sin(hit.siteX / 90.0) + 20 * std::sin(hit.siteX / 37.0 + 1);
        if (hit.siteY > hill)
            base = hills.At(pick);
        else if (r < 70)
            base = Mix(Colour::Hex(0xFFF0A0), Colour::Hex(0xFFC830), pick);
        else if (std::fmod(a + 4 * Pi, 2 * Pi / 14) < Pi / 14 && r < 330)
            base = rays.At(Clamp01(r / 330 + pick * 0.3));
        else
            base = night.At(pick);
        return WithLead(Glass(base, hit, x, y, noise), hit.edge, 2.2);
    });
    Vignette(img, 0.35);
    return img;
}

// Works from the outside in: spandrel glass beyond the stone ring, then the ring itself, then the
// folded glass with tracery laid over it. The two early returns mean that the folding code sees
// only points with r up to radius.
QImage RoseWindow()
{
    QImage img = NewPicture();
    const QPointF c(W / 2.0, H / 2.0);
    const double radius = 262;
    const int folds = 12;
    const double wedge = 2 * Pi / folds;
    const Voronoi inner(20, 211, 0.8);
    const Voronoi outer(30, 212);
    const Noise noise(213);
    const Gradient rings { Colour::Hex(0xFFD040), Colour::Hex(0xC81E2E), Colour::Hex(0x1E50C8), Colour::Hex(0x2E9A4A),
                           Colour::Hex(0x8A2E9A), Colour::Hex(0x1E3AA8) };
    const Gradient spandrel { Colour::Hex(0x0E2A6A), Colour::Hex(0x2A1A5A), Colour::Hex(0x0E4A6A) };
    Shade(img, [&](double x, double y) {
        const double dx = x - c.x(), dy = y - c.y();
        const double r = std::hypot(dx, dy);
        if (r > radius + 14) {
            const Voronoi::Hit hit = outer.At(x, y);
            const Colour glass = Glass(spandrel.At(HashUnit(static_cast<std::int64_t>(hit.id % 100000))), hit, x, y, noise);
            return WithLead(glass * 0.85f, hit.edge, 2.0);
        }
        // The rising step multiplied by the falling one is zero at both rims of the ring, so the
        // stone looks rounded. At radius + 7 the product is 0.5, which lifts the brightness from
        // 0.8 to 0.95 before the noise.
        if (r > radius) // the stone ring
            return Colour::Hex(0x6A625A) * static_cast<float>(0.8 + 0.3 * SmoothStep(radius, radius + 14, r) * (1 - SmoothStep(radius + 7, radius + 14, r)) + 0.1 * noise.Fbm(x / 4, y / 4, 3));
        // Fold the angle into one mirrored wedge, so every cell repeats twelve times.
        double a = std::atan2(dy, dx) + Pi;
        // The wedge is 30 degrees. An angle of 50 degrees becomes 230 after Pi is added, 20 after
        // the remainder, and 10 after mirroring, so a ends up between 0 and 15 degrees and
        // neighbouring wedges meet without a jump.
        a = std::fmod(a, wedge);
        if (a > wedge / 2)
            a = wedge - a;
        // The folded point is turned back into x and y and moved by 500 in both directions before
        // the lookup. The same 500 has to come off the site again before its distance from the
        // centre is measured.
        const Voronoi::Hit hit = inner.At(r * std::cos(a) + 500, r * std::sin(a) + 500);
        const double siteR = std::hypot(hit.siteX - 500, hit.siteY - 500);
        // Turns the site's distance into about five colour bands, blurred by a random shift per
        // cell. The floor term below makes the colour jump at whole bands: 1.9 gives 0.913, while
        // 2.0 gives 0.16.
        const double band = siteR / radius * 5.2 + 0.35 * HashUnit(static_cast<std::int64_t>(hit.id % 100000));
        Colour base = rings.At(std::fmod(band * 0.37 + std::floor(band) * 0.21, 1.0));
        if (siteR < 40)
            base = Colour::Hex(0xFFE070);
        // Distance to the nearer of two stone circles, at radii of about 110 and 196 pixels.
        const double tracery = std::min(std::fabs(r - radius * 0.42), std::fabs(r - radius * 0.75));
        Colour glass = Glass(base, hit, x, y, noise);
        glass = WithLead(glass, hit.edge, 1.6);
        // Stone tracery: two rings and the twelve spokes between the petals.
        const double spoke = std::fabs(std::sin((std::atan2(dy, dx)) * folds / 2)) * r;
        // Inside the inner circle the huge value takes the spokes out of the minimum, so they
        // start at that circle.
        const double stone = std::min(tracery, r > radius * 0.42 ? spoke : 1e9);
        if (stone < 5)
            glass = Mix(glass, Colour::Hex(0x7A7268) * static_cast<float>(0.8 + 0.4 * (1 - stone / 5)), SmoothStep(5, 4, stone));
        return glass;
    });
    Vignette(img, 0.3);
    return img;
}

// A point is first assigned to a tile, then the design is looked up at the tile's centre, so a
// tile has one colour however the design's outlines cut across it. Inside the disc the tiles
// follow rings, outside it they lie in rows. Both branches must fill in the centre, the place
// across the tile and the two keys for the shared shading below.
QImage RomanRosette()
{
    QImage img = NewPicture();
    const QPointF c(W / 2.0, H / 2.0);
    constexpr double Tile = 9.5;
    constexpr double Grout = 1.3;
    const double discR = 250;
    const Colour grout = Colour::Hex(0x8A8070);
    const Colour cream = Colour::Hex(0xE8DCC0);
    const Colour terracotta = Colour::Hex(0xB0502E);
    const Colour ochre = Colour::Hex(0xD8A040);
    const Colour slate = Colour::Hex(0x3A4A5A);
    const Colour black = Colour::Hex(0x2A2420);
    const Colour teal = Colour::Hex(0x2E7A7A);
    // The design, looked up at each tile's centre.
    auto design = [&](double x, double y) {
        const double dx = x - c.x(), dy = y - c.y();
        const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        if (r < discR) {
            // The absolute cosine of four times the angle has eight peaks in a full turn, giving
            // eight petals that reach between 95 and 140 pixels. The tests that follow run
            // outwards, and the first match wins.
            const double petal = 95 + 45 * std::fabs(std::cos(4 * a));
            if (r < 28)
                return ochre;
            if (r < petal - 8)
                return (r < petal * 0.55) ? Mix(terracotta, ochre, 0.3) : terracotta;
            if (r < petal)
                return black;
            // Two waves in opposite phase cross each other to form a braid. With their thickness
            // they stay between 156 and 194 pixels, inside the slate band, and must be tested
            // before it or the slate would hide them.
            const double wave = 175 + 14 * std::sin(16 * a);
            const double wave2 = 175 - 14 * std::sin(16 * a);
            if (std::fabs(r - wave) < 5 || std::fabs(r - wave2) < 5)
                return ochre;
            if (r > 150 && r < 200)
                return slate;
            if (r > 212 && r < 240) {
                // Running waves: a crest curling round every sixteenth of the circle.
                const double f = std::fmod(a / (2 * Pi) * 24 + 10, 1.0);
                return (r - 212) / 28 < 0.2 + 0.6 * f * f ? teal : cream;
            }
            if (r >= 240)
                return black;
            return cream;
        }
        // Outside: a cream ground inside a border of slanting stripes between two black lines.
        const double border = std::min({ x, y, W - x, H - y });
        if (border < 46) {
            if (border < 10 || border > 36)
                return black;
            // Picks the direction the stripes run in: along y when a left or right edge is
            // nearest, along x otherwise. Adding the distance from the edge slants them at 45
            // degrees.
            const bool across = std::min(x, W - x) < std::min(y, H - y);
            // For a point 20 pixels from the left edge at y = 200, slant is 220, 220 / 19 rounds
            // down to 11, and the odd number gives terracotta. At y = 210 it is 12, giving ochre.
            const double slant = across ? y + border : x + border;
            return static_cast<int>(std::floor(slant / 19)) % 2 ? terracotta : ochre;
        }
        // Corner ornaments: small ivy leaves.
        const double cx = x < W / 2 ? 95 : W - 95, cy = y < H / 2 ? 95 : H - 95;
        // The sine of one and a half times the angle makes three lobes of up to 44 pixels. With
        // the centre 95 pixels in from the edges, a leaf stops 51 pixels from them and stays clear
        // of the 46-pixel border.
        const double lr = std::hypot(x - cx, y - cy), la = std::atan2(y - cy, x - cx);
        if (lr < 38 * std::fabs(std::sin(1.5 * la)) + 6)
            return teal;
        return cream;
    };
    Shade(img, [&](double x, double y) {
        const double dx = x - c.x(), dy = y - c.y();
        const double r = std::hypot(dx, dy);
        double tx, ty, u, v; // the tile's centre, and the point's place across the tile (0..1)
        std::int64_t key1, key2;
        if (r < discR) {
            // Tiles laid in rings, as a mosaicist follows a circle.
            const double ring = std::floor(r / Tile);
            const double ringR = (ring + 0.5) * Tile;
            // A whole number of tiles has to fit round the ring, so the count is rounded down and
            // the tiles come out slightly longer than Tile. Ring 0 holds 3 of them and ring 10
            // holds 65.
            const double count = std::max(1.0, std::floor(2 * Pi * ringR / Tile));
            // A random turn per ring keeps the joints of neighbouring rings from lining up.
            const double offset = HashUnit(static_cast<std::int64_t>(ring), 0, 221);
            const double along = (std::atan2(dy, dx) + Pi) / (2 * Pi) * count + offset;
            const double index = std::floor(along);
            // The inverse of the formula for along, taken at the middle of the tile. The offset
            // added there must be subtracted here, or the design would be looked up beside the
            // tile.
            const double ta = (index + 0.5 - offset) / count * 2 * Pi - Pi;
            tx = c.x() + ringR * std::cos(ta), ty = c.y() + ringR * std::sin(ta);
            u = along - index, v = r / Tile - ring;
            key1 = static_cast<std::int64_t>(ring), key2 = static_cast<std::int64_t>(index);
        } else {
            const double row = std::floor(y / Tile);
            // Rows are shifted by up to half a tile. With a shift of 0.3, x = 100 gives 10.83, so
            // the column is 10, its centre is at 96.9 and u is 0.83.
            const double shift = HashUnit(static_cast<std::int64_t>(row), 0, 222) * 0.5;
            const double col = std::floor(x / Tile + shift);
            tx = (col + 0.5 - shift) * Tile, ty = (row + 0.5) * Tile;
            u = x / Tile + shift - col, v = y / Tile - row;
            // The 1000 keeps the row keys apart from the ring keys, which stay below 27, so the
            // two layouts do not share jitter values.
            key1 = static_cast<std::int64_t>(row) + 1000, key2 = static_cast<std::int64_t>(col);
        }
        const double gu = std::min(u, 1 - u) * Tile, gv = std::min(v, 1 - v) * Tile;
        const double jitter = HashUnit(key1, key2, 223);
        Colour tile = design(tx, ty) * static_cast<float>(0.86 + 0.22 * jitter);
        // A slightly domed stone: lit from the upper left.
        tile = tile * static_cast<float>(1.05 - 0.12 * (u + v - 1) * (u + v - 1) - 0.06 * (u + v));
        const double g = std::min(gu, gv);
        return Mix(grout, tile, SmoothStep(Grout * 0.5, Grout * 1.2, g));
    });
    return img;
}

// Draws a honeycomb of hexagons, splitting each into three rhombi that meet at its centre.
// Different light on the three faces of one base colour is what makes a hexagon read as a cube.
QImage TumblingBlocks()
{
    QImage img = NewPicture();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double Side = 34;
    const double hexW = Side * std::sqrt(3.0);
    const std::vector<Colour> palette { Colour::Hex(0xC8402E), Colour::Hex(0x2E6AA8), Colour::Hex(0xE8A82E),
                                        Colour::Hex(0x3A8A4A), Colour::Hex(0x7A3A8A), Colour::Hex(0x2E9A9A),
                                        Colour::Hex(0xD86A8A) };
    // The draws follow the loop order, and the second one happens only for an odd block. Changing
    // the loop bounds therefore changes which blocks are odd and how they are coloured.
    Rng rng(231);
    const Noise wave(232);
    // Rows are one and a half sides apart, because neighbouring rows of pointed hexagons
    // interlock. Rows and columns start at -1 and run past the far edges so that no gaps appear
    // along the border.
    for (int row = -1; row * Side * 1.5 < H + Side * 2; ++row) {
        for (int col = -1; col * hexW < W + hexW; ++col) {
            // Odd rows move half a hexagon to the right. Row -1 counts as odd too: its remainder
            // is -1, which is still non-zero.
            const double cx = col * hexW + (row % 2 ? hexW / 2 : 0);
            const double cy = row * Side * 1.5;
            // Colour bands flowing across the picture, with a few odd blocks.
            const double flow = wave.Fbm(cx / 260.0, cy / 260.0, 3) * 0.5 + 0.5;
            // With seven colours, a flow of 0.5 gives 5.6 and so colour 5, while 0.8 gives 8.96
            // and wraps to colour 1. The remainder keeps the sign of its operand, so this relies
            // on the noise not falling below -1.
            int k = static_cast<int>(flow * palette.size() * 1.6) % static_cast<int>(palette.size());
            if (rng.Chance(0.15))
                k = rng.Int(static_cast<int>(palette.size()));
            const Colour base = palette[static_cast<size_t>(k)];
            const QPointF top(cx, cy - Side), upperLeft(cx - hexW / 2, cy - Side / 2),
                upperRight(cx + hexW / 2, cy - Side / 2), centre(cx, cy), lowerLeft(cx - hexW / 2, cy + Side / 2),
                lowerRight(cx + hexW / 2, cy + Side / 2), bottom(cx, cy + Side);
            const struct {
                QPolygonF face;
                float light;
            } faces[] = {
                { QPolygonF({ top, upperRight, centre, upperLeft }), 1.25f },
                { QPolygonF({ upperLeft, centre, bottom, lowerLeft }), 0.85f },
                { QPolygonF({ centre, upperRight, lowerRight, bottom }), 0.55f },
            };
            for (const auto& f : faces) {
                const QRectF box = f.face.boundingRect();
                QLinearGradient g(box.topLeft(), box.bottomRight());
                g.setColorAt(0, (base * (f.light * 1.08f)).ToQColor());
                g.setColorAt(1, (base * (f.light * 0.9f)).ToQColor());
                p.setBrush(g);
                p.setPen(QPen((base * 0.35f).ToQColor(), 1.2));
                p.drawPolygon(f.face);
            }
        }
    }
    // The painter must let go of the image before Grain works on it directly.
    p.end();
    Rng grain(233);
    Grain(img, grain, 0.04);
    return img;
}

// The square cells hold two quarter arcs round opposite corners, and a hash bit chooses which pair
// of corners. The arcs have a radius of half a cell and so meet the cell sides at their midpoints,
// which lets ribbons run on into a neighbour whichever way it is turned.
QImage TruchetRibbons()
{
    QImage img = NewPicture();
    constexpr double Cell = 60;
    const Colour regionA = Colour::Hex(0x1E2A4A), regionB = Colour::Hex(0xE8D8B0);
    const Gradient ribbon { Colour::Hex(0xD8402E), Colour::Hex(0xE8A02E), Colour::Hex(0x2E8A8A), Colour::Hex(0x8A2E6A) };
    const Noise noise(241);
    Shade(img, [&](double x, double y) {
        const int i = static_cast<int>(std::floor(x / Cell)), j = static_cast<int>(std::floor(y / Cell));
        const int o = static_cast<int>(Hash(i, j, 242) & 1);
        double u = x / Cell - i, v = y / Cell - j;
        // Mirroring u swaps the pair of corners, so the code below needs only one layout.
        if (o)
            u = 1 - u;
        const double d1 = std::hypot(u, v), d2 = std::hypot(1 - u, 1 - v);
        const bool corner = d1 < 0.5 || d2 < 0.5;
        // Two colours, alternating so that no two touching regions share one.
        const bool dark = (((i + j + o) & 1) != 0) != corner;
        Colour c = dark ? regionA : regionB;
        c = c * static_cast<float>(0.9 + 0.1 * noise.Fbm(x / 50.0, y / 50.0, 3));
        const double off = std::min(std::fabs(d1 - 0.5), std::fabs(d2 - 0.5)) * Cell; // from the arc
        // The ribbon reaches 9.6 pixels to either side of the arc, with one more pixel of soft
        // edge. The shadow starts there at 0.75 brightness and is back to full brightness 5 pixels
        // further out.
        const double half = Cell * 0.16;
        if (off < half + 1) {
            const double t = off / half;
            const double hue = noise.Fbm(x / 300.0, y / 300.0, 2) * 0.5 + 0.5;
            Colour band = ribbon.At(hue);
            if (t > 0.75)
                band = band * 0.45f;                   // dark edges
            else if (t < 0.18)
                band = band * 1.25f + Colour(0.1f, 0.1f, 0.1f); // a bright middle stripe
            band = band * static_cast<float>(1.05 - 0.25 * t * t);
            c = Mix(c, band, Clamp01(half + 1 - off));
        }
        // A soft shadow beside each ribbon lifts it off the ground.
        else if (off < half + 6)
            c = c * static_cast<float>(0.75 + 0.25 * (off - half - 1) / 5);
        return c;
    });
    return img;
}

// Beads, chips and sticks of coloured glass between two mirrors.
QImage Kaleidoscope(int folds, const std::vector<Colour>& colours, Colour ground, std::uint64_t seed)
{
    // The scene is a square of its own, independent of the picture size. The list of colours must
    // not be empty and folds must not be zero, since one is indexed at random and the other is a
    // divisor.
    const int size = 480;
    QImage scene(size, size, QImage::Format_RGB32);
    scene.fill(ground.ToQColor());
    {
        // The surrounding block destroys the painter, and so finishes the drawing, before the
        // scene is sampled.
        QPainter p(&scene);
        p.setRenderHint(QPainter::Antialiasing);
        Rng rng(seed);
        for (int i = 0; i < 260; ++i) {
            const Colour c = colours[static_cast<size_t>(rng.Int(static_cast<int>(colours.size())))];
            const QPointF at(rng.Range(0, size), rng.Range(0, size));
            // The power favours small pieces: a draw of 0.5 gives a radius of about 17, although
            // the largest can reach 66.
            const double r = 6 + std::pow(rng.Uniform(), 2.5) * 60;
            QRadialGradient g(at - QPointF(r * 0.3, r * 0.3), r * 1.3);
            g.setColorAt(0, (c * 1.35f + Colour(0.15f, 0.15f, 0.15f)).ToQColor(210));
            g.setColorAt(0.6, c.ToQColor(200));
            g.setColorAt(1, (c * 0.5f).ToQColor(220));
            p.setBrush(g);
            p.setPen(QPen((c * 0.3f).ToQColor(160), 1));
            // The shapes use up different amounts of random numbers, so changing one case also
            // changes the pieces drawn after it.
            switch (rng.Int(4)) {
            case 0: p.drawEllipse(at, r, r); break;
            case 1: p.drawEllipse(at, r, r * rng.Range(0.3, 0.7)); break;
            case 2: {
                QPolygonF poly;
                const int n = 3 + rng.Int(4);
                const double turn = rng.Range(0, 2 * Pi);
                for (int k = 0; k < n; ++k)
                    poly << at + QPointF(r * std::cos(turn + k * 2 * Pi / n), r * std::sin(turn + k * 2 * Pi / n));
                p.drawPolygon(poly);
                break;
            }
            default: {
                p.save();
                p.translate(at);
                p.rotate(rng.Range(0, 180));
                p.drawRoundedRect(QRectF(-r, -r * 0.15, 2 * r, r * 0.3), r * 0.15, r * 0.15);
                p.restore();
            }
            }
        }
    }
    QImage img = NewPicture();
    const double wedge = 2 * Pi / folds;
    Shade(img, [&](double x, double y) {
        const double dx = x - W / 2.0, dy = y - H / 2.0;
        const double r = std::hypot(dx, dy);
        // Adding a full turn keeps the angle positive for fmod. With 8 folds the wedge is 45
        // degrees, and mirroring its second half leaves angles from 0 to 22.5, so only a narrow
        // slice of the scene is ever seen.
        double a = std::fmod(std::atan2(dy, dx) + 2 * Pi, wedge);
        if (a > wedge / 2)
            a = wedge - a;
        // Beyond the scene the mirrors fold the radius back as well.
        double rr = std::fmod(r, 2.0 * (size - 20));
        if (rr > size - 20)
            rr = 2.0 * (size - 20) - rr;
        Colour c = Sample(scene, 10 + rr * std::cos(a), 10 + rr * std::sin(a));
        return c * static_cast<float>(1.0 - 0.25 * SmoothStep(250, 460, r));
    });
    return img;
}

QImage KaleidoscopeJewels()
{
    return Kaleidoscope(8, { Colour::Hex(0xD81E3A), Colour::Hex(0x1E6AD8), Colour::Hex(0xF0C020), Colour::Hex(0x1EA85A),
                             Colour::Hex(0x8A2ED8), Colour::Hex(0x20C0D0) },
                        Colour::Hex(0x120A20), 251);
}

QImage KaleidoscopeAmber()
{
    return Kaleidoscope(12, { Colour::Hex(0xE8701E), Colour::Hex(0xF0C040), Colour::Hex(0xA8281E), Colour::Hex(0x6A8A2E),
                              Colour::Hex(0xF8E8B0), Colour::Hex(0x5A2E1E) },
                        Colour::Hex(0x2A1208), 252);
}

// Starts from a wheel of ten triangles, splits them six times by the golden ratio, and draws the
// result. In a triangle, a is the apex and b to c is the base along which two halves join into a
// rhombus. The splitting and the outlines both rely on that vertex order, so it has to be kept in
// new triangles.
QImage Penrose()
{
    using Point = std::complex<double>;
    struct Triangle {
        int kind; // 0: half of a thin rhombus, 1: half of a thick one
        Point a, b, c;
    };
    const double phi = (1 + std::sqrt(5.0)) / 2;
    std::vector<Triangle> tris;
    const Point centre(W / 2.0, H / 2.0);
    for (int i = 0; i < 10; ++i) {
        Point b = centre + std::polar(470.0, (2 * i - 1) * Pi / 10);
        Point c = centre + std::polar(470.0, (2 * i + 1) * Pi / 10);
        // Mirroring every second triangle makes neighbours split their common side at the same
        // point. Without it the pieces would not fit together across the spokes.
        if (i % 2 == 0)
            std::swap(b, c);
        tris.push_back({ 0, centre, b, c });
    }
    // A step shortens the equal sides by the golden ratio, from 470 to about 26 pixels after six
    // steps. The ten triangles grow to 2330, 890 of the thin kind and 1440 of the thick.
    for (int step = 0; step < 6; ++step) {
        std::vector<Triangle> next;
        for (const Triangle& t : tris) {
            if (t.kind == 0) {
                const Point p = t.a + (t.b - t.a) / phi;
                next.push_back({ 0, t.c, p, t.b });
                next.push_back({ 1, p, t.c, t.a });
            } else {
                const Point q = t.b + (t.a - t.b) / phi;
                // Both new points lie measured from b, so the three pieces are one thin half and
                // two thick ones that exactly fill the old triangle.
                const Point r = t.b + (t.c - t.b) / phi;
                next.push_back({ 1, r, t.c, t.a });
                next.push_back({ 1, q, r, t.b });
                next.push_back({ 0, r, q, t.a });
            }
        }
        tris = std::move(next);
    }
    QImage img = NewPicture();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const Gradient thick { Colour::Hex(0xE8A030), Colour::Hex(0xD8582E), Colour::Hex(0xA82E4A) };
    const Gradient thin { Colour::Hex(0x2E8AA8), Colour::Hex(0x1E4A8A), Colour::Hex(0x3AA88A) };
    const Noise noise(261);
    for (const Triangle& t : tris) {
        const Point m = (t.a + t.b + t.c) / 3.0;
        const double r = std::abs(m - centre) / 450;
        const double n = noise.Fbm(m.real() / 200, m.imag() / 200, 3);
        const Colour c = (t.kind ? thick : thin).At(Clamp01(r * 0.8 + n * 0.4 + 0.1));
        QPolygonF poly({ QPointF(t.a.real(), t.a.imag()), QPointF(t.b.real(), t.b.imag()), QPointF(t.c.real(), t.c.imag()) });
        // The shared base of two halves is not outlined: each pair reads as one rhombus.
        QLinearGradient g(poly[0], (poly[1] + poly[2]) / 2);
        g.setColorAt(0, (c * 1.15f).ToQColor());
        g.setColorAt(1, (c * 0.85f).ToQColor());
        // The outline is drawn with the same gradient as the fill, which covers the hairline gaps
        // that antialiasing would leave between neighbouring triangles.
        p.setPen(QPen(g, 0.8));
        p.setBrush(g);
        p.drawPolygon(poly);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Colour::Hex(0xF4ECD8).ToQColor(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A second pass, after all the fills, so that a neighbour painted later cannot cover part of a
    // line. The path goes from c over a to b and leaves the base open.
    for (const Triangle& t : tris) {
        QPainterPath outline;
        outline.moveTo(t.c.real(), t.c.imag());
        outline.lineTo(t.a.real(), t.a.imag());
        outline.lineTo(t.b.real(), t.b.imag());
        p.drawPath(outline);
    }
    return img;
}

QImage Pebbles()
{
    QImage img = NewPicture();
    const Voronoi stones(24, 271, 0.85);
    const Noise noise(272);
    const std::vector<Colour> earth { Colour::Hex(0xB8B0A4), Colour::Hex(0xD8C8A8), Colour::Hex(0x9A8470),
                                      Colour::Hex(0xECE6DA), Colour::Hex(0xC08A62), Colour::Hex(0x8A9096) };
    const QPointF c(W * 0.5, H * 0.5);
    Shade(img, [&](double x, double y) {
        const Voronoi::Hit hit = stones.At(x, y);
        // A spiral of dark stones laid into the light ones.
        const double dx = hit.siteX - c.x(), dy = hit.siteY - c.y();
        const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        // The angle makes three arms, and the logarithm winds them into a spiral. At 45 degrees
        // and r = 9 the sum is 0.375 - 3.109 + 100, whose fraction 0.266 falls in the red edging.
        // The 100 keeps the value positive for fmod.
        const double arm = std::fmod(a * 3 / (2 * Pi) - std::log(r + 1) * 1.35 + 100, 1.0);
        Colour stone = earth[hit.id % earth.size()];
        if (arm < 0.22)
            stone = Mix(Colour::Hex(0x2A2622), Colour::Hex(0x4A3A30), HashUnit(static_cast<std::int64_t>(hit.id % 9973)));
        else if (arm < 0.3)
            stone = Mix(Colour::Hex(0xA8482E), Colour::Hex(0xC8683A), HashUnit(static_cast<std::int64_t>(hit.id % 9967)));
        else if (r < 46)
            stone = Colour::Hex(0xC8583A);
        stone = stone * static_cast<float>(0.9 + 0.2 * noise.Fbm(x / 3.0, y / 3.0, 2));
        // A rounded top: lit from the upper left, darker towards the rim.
        const double rim = SmoothStep(1.5, 7, hit.edge);
        const double lx = (x - hit.siteX) / 14, ly = (y - hit.siteY) / 14;
        // At a stone's site, 7 pixels or more from the border, light is 1.05. Half a unit up and
        // to the left on both axes raises it to 1.30, and at the border it falls to 0.70, where
        // rim also switches off the slanting light.
        const double light = 1.05 - 0.25 * (lx + ly) * rim - 0.35 * (1 - rim);
        const Colour sand = Colour::Hex(0x4A4036) * static_cast<float>(0.8 + 0.3 * noise.Fbm(x / 2.0, y / 2.0, 2));
        return Mix(sand, stone * static_cast<float>(light), SmoothStep(1.0, 2.2, hit.edge));
    });
    return img;
}

QImage Trencadis()
{
    QImage img = NewPicture();
    const Voronoi shards(19, 281, 1.0);
    const Noise noise(282);
    // The first and last colours are equal, so the bands have no jump where the cycle closes.
    const Gradient bands { Colour::Hex(0x1E5AC8), Colour::Hex(0x2EA8D8), Colour::Hex(0xF0F0E0), Colour::Hex(0xF0C020),
                           Colour::Hex(0xE8601E), Colour::Hex(0x3AA84A), Colour::Hex(0x1E5AC8) };
    const QPointF sun(W * 0.35, H * 0.45);
    Shade(img, [&](double x, double y) {
        const Voronoi::Hit hit = shards.At(x, y);
        const double dx = hit.siteX - sun.x(), dy = hit.siteY - sun.y();
        const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        // Coloured bands swirling out of a sun, as on a tiled park bench.
        const double swirl = r / 70 + a / (2 * Pi) * 2 + 0.35 * noise.Fbm(hit.siteX / 150, hit.siteY / 150, 3);
        Colour tile = bands.Cyclic(swirl * 0.5);
        if (r < 55)
            tile = (std::fmod(a + 4 * Pi, Pi / 4) < Pi / 8) ? Colour::Hex(0xF8D030) : Colour::Hex(0xE8501E);
        tile = tile * static_cast<float>(0.85 + 0.25 * HashUnit(static_cast<std::int64_t>(hit.id % 99991)));
        // Glaze: a glossy highlight on one side of each shard.
        const double gloss = Clamp01(1 - std::hypot(x - hit.siteX + 4, y - hit.siteY + 4) / 7);
        tile = tile + Colour(0.35f, 0.35f, 0.35f) * static_cast<float>(gloss * gloss);
        const Colour grout = Colour::Hex(0xE8E4DA) * static_cast<float>(0.9 + 0.1 * noise.At(x / 2.0, y / 2.0));
        return Mix(grout, tile, SmoothStep(1.2, 2.2, hit.edge));
    });
    return img;
}

QImage Azulejo()
{
    QImage img = NewPicture();
    constexpr double Tile = 90;
    const Colour glaze = Colour::Hex(0xF4F0E4);
    const Colour cobalt = Colour::Hex(0x1E3A8A);
    const Colour sky = Colour::Hex(0x5A8AC8);
    const Colour gold = Colour::Hex(0xE0A828);
    const Noise crackle(291);
    Shade(img, [&](double x, double y) {
        const int i = static_cast<int>(x / Tile), j = static_cast<int>(y / Tile);
        // A panel of a second design in the middle, framed by a border of plain tiles.
        const bool panel = i >= 2 && i <= 5 && j >= 1 && j <= 4;
        const bool frame = !panel && (i >= 1 && i <= 6 && j >= 0 && j <= 5);
        double u = x / Tile - i, v = y / Tile - j;
        // The distances to the tile's sides must be taken before u and v are folded, because the
        // grout needs the real position in the tile.
        const double gu = std::min(u, 1 - u) * Tile, gv = std::min(v, 1 - v) * Tile;
        // Fold into one eighth: the pattern has the symmetry of the square.
        u = std::fabs(u - 0.5), v = std::fabs(v - 0.5);
        if (v > u)
            std::swap(u, v);
        // After the fold u is at least v, and both are at most 0.5, so the angle lies between 0
        // and 45 degrees. A shape drawn here appears eight times in the tile, mirrored about its
        // axes and diagonals.
        const double r = std::hypot(u, v), a = std::atan2(v, u);
        Colour c = glaze;
        if (panel) {
            // Interlaced octagon and star, in the yellow-and-blue of the older tiles.
            const double star = std::fabs(u * std::cos(Pi / 8) + v * std::sin(Pi / 8)) + 0.16 * std::cos(8 * a);
            if (std::fabs(star - 0.32) < 0.035)
                c = cobalt;
            else if (star < 0.32)
                c = Mix(gold, Colour::Hex(0xE8C868), r * 2.5);
            else if (std::fabs(u - 0.5) < 0.04 || std::hypot(0.5 - u, 0.5 - v) < 0.12)
                c = sky;
            const double glazeTexture = 0.96 + 0.05 * crackle.Fbm(x / 5.0, y / 5.0, 3);
            c = c * static_cast<float>(glazeTexture * (0.93 + 0.1 * HashUnit(i, j, 292)));
            return Mix(Colour::Hex(0xB8B0A0), c, SmoothStep(1.0, 2.5, std::min(gu, gv)));
        }
        if (frame) {
            // i and j add only whole turns to the sine, so the frame tiles share one wave: 0.25 at
            // the middle and the side of a tile, 0.35 halfway between.
            const double wave = 0.25 + 0.1 * std::sin((i * Tile + u * Tile + j * Tile) / Tile * 2 * Pi);
            c = v < wave ? cobalt : Mix(glaze, sky, 0.3);
            if (std::fabs(v - wave) < 0.04)
                c = gold;
            const double glazeTexture = 0.96 + 0.05 * crackle.Fbm(x / 5.0, y / 5.0, 3);
            c = c * static_cast<float>(glazeTexture * (0.93 + 0.1 * HashUnit(i, j, 292)));
            return Mix(Colour::Hex(0xB8B0A0), c, SmoothStep(1.0, 2.5, std::min(gu, gv)));
        }
        // Quarter circles in the corners join into rings across four tiles.
        const double cornerR = std::hypot(0.5 - u, 0.5 - v);
        if (std::fabs(cornerR - 0.28) < 0.035)
            c = cobalt;
        else if (cornerR < 0.16)
            c = Mix(sky, cobalt, SmoothStep(0.05, 0.16, cornerR));
        // A rosette in the middle: eight petals around a golden eye.
        const double petal = 0.3 * std::pow(std::fabs(std::cos(4 * a)), 0.6);
        if (r < petal)
            c = Mix(sky, cobalt, r / std::max(petal, 1e-6));
        if (r < 0.07)
            c = gold;
        // The angle limit keeps half of the folded wedge, so the circle shows as four separate
        // arcs centred on the axes.
        if (std::fabs(r - 0.36) < 0.012 && a < Pi / 8)
            c = cobalt;
        // Small diamonds on the diagonals.
        if (std::fabs(u - v) + std::fabs(u + v - 0.72) < 0.06)
            c = gold;
        const double glazeTexture = 0.96 + 0.05 * crackle.Fbm(x / 5.0, y / 5.0, 3);
        c = c * static_cast<float>(glazeTexture * (0.93 + 0.1 * HashUnit(i, j, 292)));
        const double g = std::min(gu, gv);
        return Mix(Colour::Hex(0xB8B0A0), c, SmoothStep(1.0, 2.5, g));
    });
    return img;
}

} // namespace

// Pairs the names with the functions themselves, uncalled, so building the theme paints nothing.
// It stands outside the unnamed namespace because other source files have to be able to link to
// it. A new picture needs an entry here and must take no arguments, which is why the two
// kaleidoscopes have wrappers.
Theme MosaicTheme()
{
    return { "mosaics", "Мозаика",
             {
                 { "stained_glass", StainedGlass },
                 { "rose_window", RoseWindow },
                 { "roman_rosette", RomanRosette },
                 { "tumbling_blocks", TumblingBlocks },
                 { "truchet", TruchetRibbons },
                 { "kaleidoscope_jewels", KaleidoscopeJewels },
                 { "kaleidoscope_amber", KaleidoscopeAmber },
                 { "penrose", Penrose },
                 { "pebbles", Pebbles },
                 { "trencadis", Trencadis },
                 { "azulejo", Azulejo },
             } };
}
