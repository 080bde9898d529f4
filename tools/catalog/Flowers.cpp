// Flowers: a sunflower, a daisy meadow, a tulip field, a camellia, water lilies, poppies in the
// wheat, a cherry branch in blossom, a lavender field and a dahlia.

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
// About 137.5 degrees in radians. Dots turned by this step from one to the next do not line up in
// spokes, so DrawBloom and the sunflower's seeds fill a disc evenly.
constexpr double GoldenAngle = 2.39996322972865332;
constexpr int W = PictureWidth;
constexpr int H = PictureHeight;

// Angles are in radians, and y grows downwards, so positive angles turn clockwise on screen: 0
// points right and -Pi / 2 points up.
QPointF Polar(QPointF c, double r, double a) { return c + QPointF(r * std::cos(a), r * std::sin(a)); }

// One petal from the flower's centre outwards: `width` is its half-width at the widest,
// relative to its length; `point` 0 rounds the tip, 1 makes it sharp; `notch` cuts into it.
QPainterPath Petal(QPointF c, double inner, double length, double angle, double width, double point, double notch = 0)
{
    const double along = std::cos(angle), across = std::sin(angle);
    // Maps petal coordinates to the picture: u runs along the petal from c, v across it. The
    // outline can then be written as if every petal pointed right.
    auto at = [&](double u, double v) { return c + QPointF(u * along - v * across, u * across + v * along); };
    QPainterPath path;
    path.moveTo(at(inner, 0));
    // The curve stays inside its control points, so w is not quite the visible half-width. With
    // point 0 both controls lie 1.1 w out and the outline reaches about 0.825 w.
    const double w = width * length;
    const double tipRound = (1 - point) * w * 0.9;
    // The tip lies at inner + length from c, not at length, so callers that pass a large inner get
    // a longer reach. A notch of 0.6 pulls the end back to 0.91 of the length.
    path.cubicTo(at(inner + length * 0.25, -w * 1.1), at(inner + length * 0.95, -tipRound - w * 0.2),
                 at(inner + length * (1 - notch * 0.15), -notch * w * 0.3));
    // With a notch the two halves end at different points, 0.3 * notch * w either side of the
    // axis, and need this edge between them. Without one they meet in a single point.
    if (notch > 0)
        path.lineTo(at(inner + length * (1 - notch * 0.15), notch * w * 0.3));
    // The mirror image of the first curve, run backwards. It ends where the path began, so the
    // outline is closed without closeSubpath.
    path.cubicTo(at(inner + length * 0.95, tipRound + w * 0.2), at(inner + length * 0.25, w * 1.1), at(inner, 0));
    return path;
}

// `reach` is the gradient's radius in pixels, measured from the flower's centre and not from the
// petal's foot, so all petals of a layer change colour at the same distance. The painter keeps the
// brush and pen set here.
void FillPetal(QPainter& p, const QPainterPath& petal, QPointF c, double reach, Colour base, Colour tip)
{
    if (reach < 8) { // too small for the shading to show
        p.setBrush(Mix(base, tip, 0.6).ToQColor());
        p.setPen(Qt::NoPen);
        p.drawPath(petal);
        return;
    }
    QRadialGradient g(c, reach);
    g.setColorAt(0, base.ToQColor());
    g.setColorAt(1, tip.ToQColor());
    p.setBrush(g);
    // Half-transparent edge in a darker base colour; it separates overlapping petals that would
    // otherwise run together, as they share one gradient.
    p.setPen(QPen((base * 0.6f).ToQColor(120), 0.8));
    p.drawPath(petal);
}

// The pictures fill this by position, for example { 34, 0.16, 0.7, 0, ... }, so a field added or
// moved in the middle changes the meaning of every such list.
struct Bloom {
    int petals = 12;
    double width = 0.22;
    double point = 0.2;
    double notch = 0;
    // Petal colour at the flower's centre, petal colour at the outer edge, and the colour of the
    // disc in the middle.
    Colour base, tip, centre;
    double centreSize = 0.25; // of the radius
    // Each layer is 0.22 of the radius smaller than the one below, so the fifth still has 0.12 of
    // it and a sixth would turn negative.
    int layers = 1;
};

// A flower seen from above (squash < 1 tilts it away from the viewer).
void DrawBloom(QPainter& p, QPointF c, double radius, double turn, const Bloom& b, Rng& rng, double squash = 1)
{
    // Moving first and scaling second keeps the centre at c while the flower is flattened about
    // it. The matching restore also gives the caller back its pen and brush.
    p.save();
    p.translate(c);
    p.scale(1, squash);
    for (int layer = 0; layer < b.layers; ++layer) {
        const double r = radius * (1 - 0.22 * layer);
        // Half a petal step per layer, so the petals of layer 1 show in the gaps of layer 0: with
        // 12 petals the step is 30 degrees and the shift 15.
        const double shift = layer * Pi / b.petals;
        const float shade = 1.0f - 0.12f * static_cast<float>(layer);
        for (int k = 0; k < b.petals; ++k) {
            // Each petal takes three draws from the caller's rng: turn, length and tip brightness.
            // The caller goes on drawing from the same generator, so adding or dropping one here
            // also changes whatever is placed later.
            const double a = turn + shift + k * 2 * Pi / b.petals + rng.Range(-0.06, 0.06);
            const double len = r * rng.Range(0.9, 1.05);
            // Petals start slightly off the centre, at 0.05 r; the disc painted after all layers
            // covers these inner ends.
            const QPainterPath petal = Petal(QPointF(0, 0), r * 0.05, len, a, b.width, b.point, b.notch);
            FillPetal(p, petal, QPointF(0, 0), r, b.base * shade, b.tip * (shade * static_cast<float>(rng.Range(0.93, 1.05))));
        }
    }
    const double cr = radius * b.centreSize;
    // The gradient's centre sits up and to the left of the disc's, which makes the flat disc look
    // like a dome lit from that side.
    QRadialGradient g(QPointF(-cr * 0.3, -cr * 0.3), cr * 1.3);
    g.setColorAt(0, (b.centre * 1.4f).ToQColor());
    g.setColorAt(1, (b.centre * 0.6f).ToQColor());
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, 0), cr, cr);
    // Florets: dots on the golden spiral.
    const int dots = static_cast<int>(cr * cr / 6);
    p.setBrush((b.centre * 0.5f).ToQColor(160));
    for (int i = 1; i < dots; ++i) {
        // The square root gives each dot the same area; a plain i / dots would crowd them at the
        // middle. The factor 0.92 plus the dot's own 0.05 keeps them inside the disc.
        const double rr = cr * 0.92 * std::sqrt(static_cast<double>(i) / dots);
        p.drawEllipse(Polar(QPointF(0, 0), rr, i * GoldenAngle), cr * 0.05, cr * 0.05);
    }
    p.restore();
}

// Out-of-focus background: soft discs of light, then blurred.
void Bokeh(QImage& image, const std::vector<Colour>& colours, int count, std::uint64_t seed)
{
    {
        // The painter lives in its own block so that it has ended before the image is replaced by
        // its blurred copy below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        Rng rng(seed);
        for (int i = 0; i < count; ++i) {
            // The palette must not be empty, since the index is drawn from its size.
            const Colour c = colours[static_cast<size_t>(rng.Int(static_cast<int>(colours.size())))];
            const double r = rng.Range(15, 70);
            p.setBrush(c.ToQColor(rng.Int(120) + 60));
            p.drawEllipse(QPointF(rng.Range(0, W), rng.Range(0, H)), r, r);
        }
    }
    // The blur takes in the whole image, including what was there before the discs. Anything meant
    // to stay sharp has to be painted after Bokeh.
    image = Blur(image, 14);
}

void Stem(QPainter& p, QPointF from, QPointF to, double width, Colour colour, double bend)
{
    QPainterPath stem;
    stem.moveTo(from);
    // The control point is the midpoint moved sideways by `bend`; a quadratic curve goes only half
    // way to it, so a bend of 20 shifts the middle of the stem by 10 pixels.
    stem.quadTo(QPointF((from.x() + to.x()) / 2 + bend, (from.y() + to.y()) / 2), to);
    // An open path is still filled by drawPath, so a brush left over from an earlier flower would
    // paint the area between the curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour.ToQColor(), width, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
}

void Leaf(QPainter& p, QPointF base, double length, double angle, double width, Colour colour)
{
    // A leaf is a nearly sharp petal that starts right at its base, so it takes its outline rules
    // from Petal.
    const QPainterPath leaf = Petal(base, 0, length, angle, width, 0.9);
    QLinearGradient g(base, Polar(base, length, angle));
    g.setColorAt(0, (colour * 0.7f).ToQColor());
    g.setColorAt(1, (colour * 1.2f).ToQColor());
    p.setBrush(g);
    p.setPen(QPen((colour * 0.5f).ToQColor(), 0.8));
    p.drawPath(leaf);
    p.setPen(QPen((colour * 0.55f).ToQColor(), 1));
    // The midrib stops at 0.9 of the length, short of the narrow tip where the line would be wider
    // than the leaf.
    p.drawLine(base, Polar(base, length * 0.9, angle));
}

// Builds the picture from back to front: sky, blurred discs, two smaller flowers, the large one,
// and last the seeds over its centre. Each stem is drawn before its bloom so that the bloom covers
// the stem's upper end.
QImage Sunflower()
{
    QImage img = NewPicture();
    Shade(img, [](double, double y) { return Mix(Colour::Hex(0x3A8AD8), Colour::Hex(0x9AC8E8), y / H); });
    Bokeh(img, { Colour::Hex(0xF0C020), Colour::Hex(0x4A8A2A), Colour::Hex(0x2E6A2A), Colour::Hex(0xE8A020) }, 90, 401);
    // Opened only after Bokeh, which runs a painter of its own on the image and then replaces it.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(402);
    const Bloom sunflower { 34, 0.16, 0.7, 0, Colour::Hex(0xD88A10), Colour::Hex(0xFFD030), Colour::Hex(0x5A3214), 0.42, 2 };
    // Two smaller ones behind, the big one in front.
    Stem(p, QPointF(110, H + 10), QPointF(120, 170), 12, Colour::Hex(0x3A6A22), 20);
    // An angle of 1.15 Pi points left and slightly up; the leaf at -0.15 Pi further down mirrors
    // this to the right.
    Leaf(p, QPointF(115, 330), 110, Pi * 1.15, 0.35, Colour::Hex(0x3E7A2A));
    DrawBloom(p, QPointF(120, 160), 95, 0.3, sunflower, rng, 0.9);
    Stem(p, QPointF(640, H + 10), QPointF(630, 110), 10, Colour::Hex(0x3A6A22), -15);
    DrawBloom(p, QPointF(630, 100), 70, 0.1, sunflower, rng, 0.85);
    Stem(p, QPointF(400, H + 10), QPointF(400, 280), 18, Colour::Hex(0x3A6A22), -30);
    Leaf(p, QPointF(395, 470), 150, -Pi * 0.15, 0.35, Colour::Hex(0x447E2C));
    Leaf(p, QPointF(405, 430), 140, Pi * 1.1, 0.33, Colour::Hex(0x3E7A2A));
    // No squash here: this bloom must stay round because the seeds below are laid out in a plain
    // circle about the same centre.
    DrawBloom(p, QPointF(400, 260), 215, 0.0, sunflower, rng);
    // The seed head: the florets packed on the golden spiral, as sunflowers grow them.
    const QPointF c(400, 260);
    // Repeats the radius 215 and the centreSize 0.42 of the large bloom, giving 90.3 pixels.
    // Change them together, or the seeds no longer fit the disc.
    const double head = 215 * 0.42;
    for (int i = 1; i < 900; ++i) {
        const double r = head * std::sqrt(i / 900.0);
        const QPointF at = Polar(c, r, i * GoldenAngle);
        // Seeds grow from a radius of 1.2 in the middle to 3.2 at the rim. Each has about 28
        // square pixels to itself, so the outer ones touch while the inner ones leave gaps.
        const double s = 1.2 + 2.0 * (r / head);
        const Colour seed = Mix(Colour::Hex(0x6A4A14), Colour::Hex(0x2A160A), r / head);
        p.setPen(Qt::NoPen);
        p.setBrush(seed.ToQColor());
        p.drawEllipse(at, s, s);
        // A small lighter spot up and to the left of each seed, on the same side as the highlight
        // of the disc in DrawBloom.
        p.setBrush((seed * 1.8f).ToQColor(140));
        p.drawEllipse(at - QPointF(s * 0.3, s * 0.3), s * 0.4, s * 0.4);
    }
    return img;
}

// The sky's horizon, the tree line and the start of the grass all lie near y = 150 and are written
// out separately, so moving the horizon means changing each of them. Flowers come last, over the
// finished landscape.
QImage DaisyMeadow()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x4A90D8), Colour::Hex(0xA8D0F0) };
    sky.horizon = 150;
    sky.clouds = 0.45;
    sky.cloudScale = 90;
    sky.glowStrength = 0.2;
    PaintSky(img, sky, 411);
    // One ground height per picture column, waving 6 pixels either way about 150. The ridge and
    // the round trees are both given this line, so that the trees stand on the field's edge.
    std::vector<double> treeLine(W);
    for (int x = 0; x < W; ++x)
        treeLine[static_cast<size_t>(x)] = 150 + 6 * std::sin(x / 60.0);
    Ridge field { 150, 6, 200, 4, false, Colour::Hex(0x6A9A3A), Colour::Hex(0x3E7A2A), 300, 0.2 };
    PaintRidge(img, field, treeLine, 412);
    PaintRoundTrees(img, treeLine, 28, 26, 50, { Colour::Hex(0x3A6A2A), Colour::Hex(0x4A7A30) }, 413);
    PaintGrass(img, 160, 2600, Colour::Hex(0x4A8A2A), 414);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(415);
    // Both kinds share one shape and differ only in petal colours, so either can be picked inside
    // the loop.
    const Bloom daisy { 21, 0.12, 0.1, 0.3, Colour::Hex(0xE0E0E8), Colour::Hex(0xFFFFFF), Colour::Hex(0xF0B020), 0.24, 1 };
    const Bloom pink { 21, 0.12, 0.1, 0.3, Colour::Hex(0xE8A0C0), Colour::Hex(0xFFE8F0), Colour::Hex(0xF0B020), 0.24, 1 };
    // Far to near, so nearer flowers overlap farther ones.
    for (int i = 0; i < 320; ++i) {
        // The exponent crowds flowers towards the horizon. At i = 160, t is 0.33 and r is 7.6, so
        // at least half of them fall under the 8 pixels below which FillPetal uses a flat colour.
        const double t = std::pow(i / 320.0, 1.6);
        const double y = 165 + t * (H - 150);
        const double x = rng.Range(-20, W + 20);
        const double r = 3 + t * t * 42;
        // Stems run to below the picture's lower edge. On small far flowers they would be long
        // lines across the nearer meadow, so these go without.
        if (r > 12)
            Stem(p, QPointF(x, y + r * 0.3), QPointF(x + rng.Range(-8, 8), H + 5), r * 0.08, Colour::Hex(0x3E6E2A), rng.Range(-10, 10));
        // The squash rises from 0.55 at the horizon to nearly 0.95 in front: far flowers are seen
        // from the side, near ones almost from above.
        DrawBloom(p, QPointF(x, y), r, rng.Range(0, 1), rng.Chance(0.15) ? pink : daisy, rng, 0.55 + 0.4 * t);
    }
    return img;
}

QImage TulipField()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x3A80D0), Colour::Hex(0x98C8EC) };
    sky.horizon = 200;
    sky.clouds = 0.5;
    sky.cloudScale = 100;
    sky.sun = { 150, 60 };
    sky.glowStrength = 0.3;
    PaintSky(img, sky, 421);
    // Rows of tulips running to the horizon, one colour to a row.
    const std::vector<Colour> rows { Colour::Hex(0xE0201E), Colour::Hex(0xF8D020), Colour::Hex(0xF070A0), Colour::Hex(0xF0F0F0),
                                     Colour::Hex(0x8A2EA8), Colour::Hex(0xF0801E) };
    const Noise noise(422);
    // Must equal sky.horizon, or a strip of sky is painted over or left showing below the horizon.
    const double horizon = 200;
    Transform(img, [&](double x, double y, Colour c) {
        // The sky painted before is handed back unchanged; only the ground below is computed.
        if (y < horizon)
            return c;
        // Perspective: equal steps down the picture cover ever less ground. y = 260 gives a
        // distance of about 1, y = 200 gives 120; the 0.5 keeps the horizon row itself from
        // dividing by zero.
        const double z = 60 / (y - horizon + 0.5); // distance along the ground
        // Dividing by the depth below the horizon makes all rows run together at one point on it,
        // at 0.62 of the width.
        const double wx = (x - W * 0.62) * z / 60;   // across the rows
        const double stripe = wx / 3.2;
        // Left of the vanishing point the floor is negative, and the mask makes it a usable index:
        // row -1 becomes 65535 and takes colour 65535 % 6 = 3.
        const int row = static_cast<int>(std::floor(stripe)) & 0xFFFF;
        const double f = stripe - std::floor(stripe);
        Colour flower = rows[static_cast<size_t>(row) % rows.size()];
        const Colour leaves = Colour::Hex(0x3E6E2A);
        // Flowers fill the row from about 0.2 to 0.7 of its width with soft edges; the second step
        // has its limits swapped so that it falls. What is left shows leaves, the path between two
        // rows.
        const double bloom = SmoothStep(0.12, 0.2, f) * SmoothStep(0.78, 0.7, f);
        const double speckle = 0.8 + 0.3 * noise.At(wx * 8, z * 30);
        // Near by, single flower heads among the leaves; far off they merge into a band.
        const double cu = wx / 0.45, cv = z / 0.45;
        // Position inside a square ground cell 0.45 wide, from -0.5 to 0.5 on both axes, so each
        // cell holds one flower head about its middle.
        const double hu = cu - std::floor(cu) - 0.5, hv = cv - std::floor(cv) - 0.5;
        const double head = 1 - SmoothStep(0.1, 0.16, hu * hu + hv * hv);
        // Heads are drawn singly up to a distance of 2, about y = 230, and are gone at 6, about y
        // = 210. Beyond that they would be smaller than a pixel and flicker into noise.
        const double merge = SmoothStep(2, 6, z);
        const double cover = bloom * (merge + (1 - merge) * (0.6 + 0.4 * head));
        const float shade = static_cast<float>(speckle * (1 - (1 - merge) * 0.35 * (hu + hv + 0.5)));
        // The flower colour holds its full strength up to a distance of 4 and fades to leaf green
        // at 24, in the last few pixel rows below the horizon.
        Colour ground = Mix(leaves * static_cast<float>(speckle), flower * shade, cover * Clamp01(1.2 - z * 0.05));
        return Mix(ground, Colour::Hex(0xB8D0E0), Clamp01((z - 2) / 40) * 0.6);
    });
    // The painter comes after PaintSky and Transform, which work on the image directly.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A windmill on the horizon.
    const QPointF mill(170, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 50, 45));
    p.drawPolygon(QPolygonF({ mill + QPointF(-18, 0), mill + QPointF(-11, -70), mill + QPointF(11, -70), mill + QPointF(18, 0) }));
    p.setBrush(QColor(50, 40, 40));
    p.drawEllipse(mill + QPointF(0, -74), 11, 9);
    p.setPen(QPen(QColor(60, 50, 45), 3));
    for (int k = 0; k < 4; ++k) {
        const double a = 0.4 + k * Pi / 2;
        const QPointF tip = Polar(mill + QPointF(0, -72), 60, a);
        p.drawLine(mill + QPointF(0, -72), tip);
        p.save();
        // The origin moves to the middle of the arm and the x axis turns along it, so one
        // rectangle fits all four sails. It starts 1 pixel off the axis and thus lies on one side
        // of the arm.
        p.translate((mill + QPointF(0, -72) + tip) / 2);
        // QPainter takes degrees, while the angles here are radians.
        p.rotate(a * 180 / Pi);
        p.setBrush(QColor(220, 210, 190, 200));
        p.drawRect(QRectF(-22, 1, 44, 10));
        p.restore();
    }
    // Tulips close by: cups on stems with long leaves.
    Rng rng(423);
    // Later tulips are lower and larger, with s from 16 to about 37, so they overlap the earlier
    // ones as nearer flowers should. Within one tulip the cup comes last and hides the stem's end.
    for (int i = 0; i < 26; ++i) {
        const double t = i / 26.0;
        const double x = rng.Range(-10, W + 10);
        const double y = 420 + t * 130 + rng.Range(-20, 20);
        const double s = 16 + t * 22;
        const Colour c = rows[static_cast<size_t>(rng.Int(static_cast<int>(rows.size())))];
        Leaf(p, QPointF(x, y + s * 3), s * 2.6, -Pi / 2 - rng.Range(0.2, 0.5), 0.18, Colour::Hex(0x4A7E30));
        Stem(p, QPointF(x, y + s * 4), QPointF(x, y), s * 0.14, Colour::Hex(0x3E6E2A), rng.Range(-6, 6));
        QPainterPath cup;
        // The outline runs from the left rim down round the bottom to the right rim, then back in
        // a zigzag: tips at 1.1, 1.2 and 1.1 s above the centre with dips at 0.75 s between them.
        cup.moveTo(x - s * 0.55, y - s * 1.1);
        cup.cubicTo(x - s * 0.7, y - s * 0.2, x - s * 0.4, y + s * 0.15, x, y + s * 0.15);
        cup.cubicTo(x + s * 0.4, y + s * 0.15, x + s * 0.7, y - s * 0.2, x + s * 0.55, y - s * 1.1);
        cup.lineTo(x + s * 0.25, y - s * 0.75);
        cup.lineTo(x, y - s * 1.2);
        cup.lineTo(x - s * 0.25, y - s * 0.75);
        cup.closeSubpath();
        QLinearGradient g(x - s * 0.6, y, x + s * 0.6, y);
        g.setColorAt(0, (c * 1.15f).ToQColor());
        g.setColorAt(0.6, c.ToQColor());
        g.setColorAt(1, (c * 0.6f).ToQColor());
        p.setBrush(g);
        p.setPen(QPen((c * 0.5f).ToQColor(), 1));
        p.drawPath(cup);
    }
    return img;
}

// Leaves go first and the petal rings over them, from the outside in; each ring covers the feet of
// the one before, and a small disc closes the middle.
QImage Camellia()
{
    QImage img = NewPicture();
    Shade(img, [](double x, double y) { return Mix(Colour::Hex(0x0E2A12), Colour::Hex(0x24401E), (x + y) / (W + H)); });
    Bokeh(img, { Colour::Hex(0x2E5A22), Colour::Hex(0x4A7A2E), Colour::Hex(0x1E3A18), Colour::Hex(0x8A1E2A) }, 80, 431);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(432);
    // Leaves round the bloom.
    const QPointF c(360, 280);
    // Leaves start 120 pixels from the centre and end at 270. The outer petals reach about 220, so
    // the leaf feet are hidden and only the tips stick out.
    for (int k = 0; k < 7; ++k) {
        const double a = k * 2 * Pi / 7 + 0.3;
        Leaf(p, Polar(c, 120, a), 150, a, 0.32, Colour::Hex(0x2E6A26) * static_cast<float>(rng.Range(0.85, 1.15)));
    }
    // Petals from the outside in: each ring smaller, more closed and darker at the base.
    const Colour red = Colour::Hex(0xC81E32), deep = Colour::Hex(0x6A0A18), light = Colour::Hex(0xF0506A);
    double turn = 0;
    for (int ring = 0; ring < 9; ++ring) {
        // Each ring has 0.8 of the radius before it, from 210 down to about 35 for the ninth.
        const double r = 210 * std::pow(0.8, ring);
        const int count = ring < 3 ? 5 : 4;
        for (int k = 0; k < count; ++k) {
            const double a = turn + k * 2 * Pi / count;
            const double width = 0.55 - ring * 0.015;
            QPainterPath petal = Petal(c, r * 0.15, r * 0.9, a, width, 0.05);
            // The gradient is centred on the flower and sized to the ring, so each ring repeats
            // the run from dark to light and stands out against the one beneath.
            QRadialGradient g(c, r);
            g.setColorAt(0, deep.ToQColor());
            g.setColorAt(0.55, red.ToQColor());
            g.setColorAt(0.92, light.ToQColor());
            g.setColorAt(1, (light * 1.2f).ToQColor());
            p.setBrush(g);
            p.setPen(QPen((deep * 0.8f).ToQColor(150), 1.2));
            p.drawPath(petal);
            // The rolled-back edge of the petal catches the light.
            p.setPen(QPen((light * 1.3f).ToQColor(120), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            const double span = 0.7 - ring * 0.03;
            // drawArc counts in sixteenths of a degree and anticlockwise, hence the minus sign and
            // the factor 16. For a = 0 in the first ring the arc starts at -320 and spans 641,
            // that is 20 degrees to either side of the petal's axis.
            p.drawArc(QRectF(c.x() - r * 0.9, c.y() - r * 0.9, r * 1.8, r * 1.8), static_cast<int>(-(a + span / 2) * 180 / Pi * 16),
                      static_cast<int>(span * 180 / Pi * 16));
        }
        // Turning each ring by the golden angle keeps petals from lining up with those of the
        // rings around it.
        turn += GoldenAngle;
    }
    p.setPen(Qt::NoPen);
    QRadialGradient heart(c, 18);
    heart.setColorAt(0, deep.ToQColor());
    heart.setColorAt(1, red.ToQColor());
    p.setBrush(heart);
    p.drawEllipse(c, 16, 16);
    return img;
}

QImage WaterLilies()
{
    QImage img = NewPicture();
    const Noise noise(441);
    Shade(img, [&](double x, double y) {
        // The noise is stretched 3.6 times wider than high, which reads as ripples on water seen
        // at a slant.
        const double ripple = noise.Fbm(x / 90.0, y / 25.0, 5);
        const Colour deep = Colour::Hex(0x0E2A2E), sheen = Colour::Hex(0x3A6A6A);
        return Mix(deep, sheen, Clamp01(0.35 + 0.5 * ripple + 0.2 * y / H));
    });
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(442);
    struct Pad {
        QPointF at;
        double r;
    };
    // All pads are placed before any is drawn, because the lilies further down choose their places
    // from this list.
    std::vector<Pad> pads;
    for (int i = 0; i < 34; ++i)
        pads.push_back({ QPointF(rng.Range(-20, W + 20), rng.Range(-20, H + 20)), rng.Range(35, 85) });
    for (const Pad& pad : pads) {
        // A round leaf with a slit to its centre, veins running out.
        const double notch = rng.Range(0, 2 * Pi);
        QPainterPath leaf;
        leaf.moveTo(pad.at);
        // arcTo takes degrees: 344 of them, starting 8 past the notch, leave a slit 16 degrees
        // wide. The path began at the centre, so closing it draws the slit's sides.
        leaf.arcTo(QRectF(pad.at.x() - pad.r, pad.at.y() - pad.r * 0.75, 2 * pad.r, 1.5 * pad.r), notch * 180 / Pi + 8, 344);
        leaf.closeSubpath();
        const Colour green = Mix(Colour::Hex(0x3A7A2A), Colour::Hex(0x6A9A3A), rng.Uniform());
        QRadialGradient g(pad.at, pad.r);
        g.setColorAt(0, (green * 1.15f).ToQColor());
        g.setColorAt(1, (green * 0.8f).ToQColor());
        p.setBrush(g);
        p.setPen(QPen((green * 0.5f).ToQColor(), 1.5));
        p.drawPath(leaf);
        p.setPen(QPen((green * 0.75f).ToQColor(), 1));
        for (int v = 1; v < 14; ++v) {
            const double a = notch + v * 2 * Pi / 14;
            // The veins end at 0.9 of the pad's half-width and 0.68 of its radius in height, just
            // inside the rim, which is flattened to 0.75.
            p.drawLine(pad.at, pad.at + QPointF(std::cos(a) * pad.r * 0.9, std::sin(a) * pad.r * 0.68));
        }
    }
    const Bloom lily { 12, 0.28, 0.85, 0, Colour::Hex(0xE87AA8), Colour::Hex(0xFFF0F6), Colour::Hex(0xF8C830), 0.2, 3 };
    const Bloom white { 12, 0.28, 0.85, 0, Colour::Hex(0xE0E8D8), Colour::Hex(0xFFFFFF), Colour::Hex(0xF8C830), 0.2, 3 };
    for (int i = 0; i < 9; ++i) {
        // Pads are picked with repetition, so one may carry several lilies. The squash of 0.7
        // tilts them about as much as the pads.
        const Pad& pad = pads[static_cast<size_t>(rng.Int(static_cast<int>(pads.size())))];
        DrawBloom(p, pad.at + QPointF(rng.Range(-10, 10), rng.Range(-10, 10)), rng.Range(38, 62), rng.Range(0, 1),
                  rng.Chance(0.6) ? lily : white, rng, 0.7);
    }
    return img;
}

QImage Poppies()
{
    QImage img = NewPicture();
    Shade(img, [](double, double y) {
        // Sky above y = 120 and ripe wheat below meet in a hard edge; the blur in Bokeh softens
        // it, and the grass that starts at 110 covers what remains.
        return y < 120 ? Mix(Colour::Hex(0x6AA8E0), Colour::Hex(0xD8E8F0), y / 120)
                       : Mix(Colour::Hex(0xC8A850), Colour::Hex(0x8A6A2A), (y - 120) / (H - 120));
    });
    Bokeh(img, { Colour::Hex(0xE8C860), Colour::Hex(0xD8301E), Colour::Hex(0xB89A40) }, 70, 451);
    PaintGrass(img, 110, 5000, Colour::Hex(0xD8B860), 452);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(453);
    for (int i = 0; i < 70; ++i) {
        // Far poppies are small and crowded, near ones large: i = 35 gives t = 0.38, a height of
        // about 274 and a radius of about 16.
        const double t = std::pow(i / 70.0, 1.4);
        const double y = 130 + t * 380 + rng.Range(-15, 15);
        const double x = rng.Range(-20, W + 20);
        const double r = 8 + t * t * 55;
        Stem(p, QPointF(x, y), QPointF(x + rng.Range(-20, 20), H + 10), 1 + r * 0.06, Colour::Hex(0x4A7A2A), rng.Range(-25, 25));
        // Four broad, crumpled petals round a dark centre.
        p.save();
        p.translate(x, y);
        // Applied before the petals are placed, so positions and shapes are flattened together:
        // 0.65 for the farthest, close to 0.95 in front.
        p.scale(1, 0.65 + 0.3 * t);
        const double turn = rng.Range(0, Pi);
        // Each petal is an ellipse centred half a radius out and wider than that, so all four
        // overlap the middle. The dark centre is drawn after them to cover the joint.
        for (int k = 0; k < 4; ++k) {
            const double a = turn + k * Pi / 2;
            const QPointF mid = Polar(QPointF(0, 0), r * 0.5, a);
            QRadialGradient g(mid, r * 0.75);
            g.setColorAt(0, QColor(240, 60, 40));
            g.setColorAt(0.7, QColor(210, 30, 24));
            g.setColorAt(1, QColor(150, 16, 16));
            p.setBrush(g);
            p.setPen(QPen(QColor(120, 10, 10, 150), 0.8));
            p.drawEllipse(mid, r * 0.62, r * 0.58);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 20, 24));
        p.drawEllipse(QPointF(0, 0), r * 0.22, r * 0.22);
        p.setBrush(QColor(90, 90, 60));
        p.drawEllipse(QPointF(0, 0), r * 0.09, r * 0.09);
        p.restore();
    }
    return img;
}

// Draws one bent segment, then calls itself for two or three thinner ones from its end. Places for
// blossoms are added to `tips`, which the caller draws on after all wood is done.
void Branch(QPainter& p, QPointF from, double angle, double length, double width, int depth, Rng& rng,
            std::vector<QPointF>& tips)
{
    const QPointF to = Polar(from, length, angle);
    // The midpoint is pushed at right angles to the branch by up to 12 percent of its length, to
    // either side.
    const QPointF bend = Polar((from + to) / 2, length * rng.Range(-0.12, 0.12), angle + Pi / 2);
    QPainterPath path;
    path.moveTo(from);
    path.quadTo(bend, to);
    p.setPen(QPen(QColor(50, 34, 30), width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // Depth or thickness ends a branch, whichever comes first. With a width of 26 and depth 5 the
    // last segments are still 2.4 wide, so there the depth decides.
    if (depth == 0 || width < 1.2) {
        tips.push_back(to);
        return;
    }
    const int children = 2 + rng.Int(2);
    for (int k = 0; k < children; ++k)
        Branch(p, to, angle + rng.Range(-0.7, 0.7), length * rng.Range(0.6, 0.8), width * 0.62, depth - 1, rng, tips);
    // Thinner branches carry blossoms at their middle too. A tree begun at depth 5 keeps its first
    // two levels bare, one begun at 4 only its trunk.
    if (depth < 4)
        tips.push_back((from + to) / 2);
}

QImage CherryBlossom()
{
    QImage img = NewPicture();
    Shade(img, [](double x, double y) {
        // Down in the right corner the sum comes to 1.1, hence the clamp.
        return Mix(Colour::Hex(0x5AA0E0), Colour::Hex(0xD8ECF8), Clamp01(y / H * 0.8 + x / W * 0.3));
    });
    Bokeh(img, { Colour::Hex(0xF8C8D8), Colour::Hex(0xFFFFFF), Colour::Hex(0xE8A0C0) }, 60, 461);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(462);
    std::vector<QPointF> tips;
    // All three branches fill the same list before any blossom is drawn, so no wood crosses in
    // front of the flowers.
    Branch(p, QPointF(-20, 520), -0.6, 220, 26, 5, rng, tips);
    Branch(p, QPointF(W + 20, 140), Pi + 0.3, 190, 20, 4, rng, tips);
    Branch(p, QPointF(-20, 80), 0.2, 170, 14, 4, rng, tips);
    const Bloom blossom { 5, 0.55, 0.0, 0.6, Colour::Hex(0xE87AA0), Colour::Hex(0xFFE8F0), Colour::Hex(0xC8305A), 0.22, 1 };
    for (const QPointF& tip : tips) {
        const int count = 1 + rng.Int(3);
        for (int k = 0; k < count; ++k) {
            const QPointF at = tip + QPointF(rng.Range(-18, 18), rng.Range(-18, 18));
            const double r = rng.Range(10, 20);
            DrawBloom(p, at, r, rng.Range(0, 2 * Pi), blossom, rng, rng.Range(0.75, 1.0));
            // Stamens: fine lines with yellow tips.
            p.setPen(QPen(QColor(200, 60, 90), 0.7));
            for (int s = 0; s < 7; ++s) {
                // Stamens reach 0.45 r, past the centre disc of 0.22 r. DrawBloom has restored the
                // painter, so they are placed in picture coordinates and are not squashed.
                const QPointF end = Polar(at, r * 0.45, s * 2 * Pi / 7 + rng.Range(-0.2, 0.2));
                p.drawLine(at, end);
                p.setBrush(QColor(250, 210, 80));
                p.drawEllipse(end, 1.3, 1.3);
            }
        }
    }
    return img;
}

// The field uses the same ground projection as TulipField with its own scale. The sun's x of 470
// is repeated in the warm light on the ground, so the two must move together.
QImage Lavender()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x3A3A7A), Colour::Hex(0xB870A0), Colour::Hex(0xF8B070), Colour::Hex(0xFFE0A0) };
    sky.horizon = 190;
    sky.sun = { 470, 180 };
    sky.sunRadius = 26;
    sky.sunColour = Colour::Hex(0xFFF0C0);
    sky.glow = Colour::Hex(0xFFC080);
    sky.glowStrength = 0.6;
    sky.clouds = 0.35;
    sky.cloudScale = 100;
    sky.stretch = 4;
    sky.cloudLight = Colour::Hex(0xFFC8A0);
    sky.cloudShade = Colour::Hex(0x8A5A8A);
    PaintSky(img, sky, 471);
    const Noise noise(472);
    const double horizon = 190;
    Transform(img, [&](double x, double y, Colour c) {
        if (y < horizon)
            return c;
        const double z = 50 / (y - horizon + 0.5);
        const double wx = (x - W * 0.45) * z / 50;
        // Position across one row, from 0 to 1, for rows 1.6 ground units apart that meet at 0.45
        // of the width.
        const double f = wx / 1.6 - std::floor(wx / 1.6);
        // Bushes stand fully between 0.25 and 0.65 of a row and fade into soil on both sides.
        const double row = SmoothStep(0.05, 0.25, f) * SmoothStep(0.85, 0.65, f);
        const double speckle = 0.75 + 0.35 * noise.At(wx * 10, z * 40);
        const Colour purple = Mix(Colour::Hex(0x5A3A9A), Colour::Hex(0x9A6AD0), speckle - 0.6);
        const Colour soil = Colour::Hex(0x6A5A3A) * static_cast<float>(speckle);
        Colour ground = Mix(soil, purple * static_cast<float>(speckle), row);
        // Warm light from the low sun, and haze far away.
        ground = ground + Colour::Hex(0x402010) * static_cast<float>(std::exp(-std::fabs(x - 470) / 200));
        return Mix(ground, Colour::Hex(0xE0A0A0), Clamp01((z - 1.5) / 25) * 0.65);
    });
    // Round brackets matter: this makes W equal heights, one per column, while braces would make a
    // list of two numbers.
    std::vector<double> line(W, horizon + 2);
    PaintRoundTrees(img, std::vector<double>(W, horizon + 4), 2000, 55, 55, { Colour::Hex(0x3A2A3A) }, 473);
    PaintPines(img, line, 300, 20, 40, Colour::Hex(0x3A2A40), 474);
    // Spikes in front: a stalk with stacked little florets.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(475);
    for (int i = 0; i < 140; ++i) {
        const double x = rng.Range(-10, W + 10), base = H + 5;
        const double h = rng.Range(90, 210);
        const double lean = rng.Range(-0.2, 0.2);
        const QPointF top(x + lean * h, base - h);
        p.setPen(QPen(QColor(70, 100, 60), 1.5));
        p.drawLine(QPointF(x, base), top);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 14; ++k) {
            const double t = k / 14.0;
            // Steps down the stalk from its top. Both coordinates use the same fraction, so
            // florets stay on the leaning line: with h = 200 and lean = 0.1 each pair sits 5
            // pixels lower and half a pixel to the side.
            const QPointF at(top.x() - lean * h * t * 0.35, top.y() + t * h * 0.35);
            const Colour floret = Mix(Colour::Hex(0x7A4AC0), Colour::Hex(0xB08AE8), rng.Uniform());
            p.setBrush(floret.ToQColor());
            p.drawEllipse(at + QPointF(-2.2, 0), 2.6, 3.4);
            p.drawEllipse(at + QPointF(2.2, 1.5), 2.6, 3.4);
        }
    }
    return img;
}

QImage Dahlia()
{
    QImage img = NewPicture();
    Shade(img, [](double, double y) { return Mix(Colour::Hex(0x1A2A14), Colour::Hex(0x2E3A1E), y / H); });
    Bokeh(img, { Colour::Hex(0x3A5A22), Colour::Hex(0xE0607A), Colour::Hex(0x5A7A2E), Colour::Hex(0xF0A030) }, 70, 481);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(482);
    // Draws one whole flower with the shared painter, ring over ring from the outside in, and
    // covers the petals' feet with a small disc at the end.
    auto dahlia = [&](QPointF c, double radius, Colour tip, Colour base) {
        // Pointed, cupped petals in many rings, the inner ones shorter and still closed.
        for (int ring = 0; ring < 8; ++ring) {
            const double r = radius * (1 - ring * 0.11);
            // From 16 petals in the outer ring to 9 in the innermost, whose radius is 0.23 of the
            // whole.
            const int count = 16 - ring;
            // An uneven turn per ring, so that petals do not stack in straight lines.
            const double turn = ring * 0.37;
            for (int k = 0; k < count; ++k) {
                const double a = turn + k * 2 * Pi / count;
                const QPainterPath petal = Petal(c, r * 0.1, r, a, 0.17, 0.85);
                // Runs along this petal's own axis, so base and tip colours keep their places
                // whatever way the petal points.
                QLinearGradient g(c, Polar(c, r, a));
                g.setColorAt(0, base.ToQColor());
                g.setColorAt(0.7, Mix(base, tip, 0.8).ToQColor());
                g.setColorAt(1, (tip * 1.1f).ToQColor());
                p.setBrush(g);
                p.setPen(QPen((base * 0.6f).ToQColor(160), 0.9));
                p.drawPath(petal);
                // The crease along the middle of each petal.
                p.setPen(QPen((base * 0.7f).ToQColor(110), 1));
                p.drawLine(Polar(c, r * 0.3, a), Polar(c, r * 0.85, a));
            }
        }
        p.setPen(Qt::NoPen);
        p.setBrush((base * 0.8f).ToQColor());
        p.drawEllipse(c, radius * 0.1, radius * 0.1);
    };
    // The two smaller flowers come first so that the large one overlaps them.
    dahlia(QPointF(560, 120), 110, Colour::Hex(0xFFD860), Colour::Hex(0xE07020));
    dahlia(QPointF(120, 440), 120, Colour::Hex(0xFFFFFF), Colour::Hex(0xC0306A));
    dahlia(QPointF(330, 280), 200, Colour::Hex(0xFFB0C8), Colour::Hex(0xB0183A));
    return img;
}

} // namespace

// Pairs each picture's name with the function that draws it. The functions are handed over, not
// called, so building the theme paints nothing.
Theme FlowerTheme()
{
    return { "flowers", "Цветы",
             {
                 { "sunflower", Sunflower },
                 { "daisies", DaisyMeadow },
                 { "tulips", TulipField },
                 { "camellia", Camellia },
                 { "water_lilies", WaterLilies },
                 { "poppies", Poppies },
                 { "cherry_blossom", CherryBlossom },
                 { "lavender", Lavender },
                 { "dahlias", Dahlia },
             } };
}
