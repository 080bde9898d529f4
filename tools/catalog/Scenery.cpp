/*
 * Paints landscapes in layers, each function drawing over what the image already holds, so callers
 * work from back to front. RidgeLine turns noise into one height per column; PaintRidge fills the
 * ground below that line, and the tree painters plant their trunks along it. PaintWater mirrors
 * the pixels above its shore line, so whatever should be reflected has to be painted first. Noise
 * and random draws come from the seed passed in, which makes a scene repeatable. The painters that
 * go row by row cover the full picture width and expect 32-bit pixels.
 */
#include "tools/catalog/Scenery.h"

#include "tools/catalog/Noise.h"
#include "tools/catalog/Rng.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int W = PictureWidth;
constexpr int H = PictureHeight;

} // namespace

// Shade overwrites the whole image, so the sky has to be the first layer. Stars go over the
// clouds, and the sun or moon over both.
void PaintSky(QImage& image, const Sky& sky, std::uint64_t seed)
{
    const Noise noise(seed);
    Rng rng(seed);
    Shade(image, [&](double x, double y) {
        Colour c = sky.gradient.At(y / sky.horizon);
        // Vertical distance counts 1.3 times, which makes the glow wider than it is tall.
        const double d = std::hypot(x - sky.sun.x(), (y - sky.sun.y()) * 1.3);
        c = c + sky.glow * static_cast<float>(sky.glowStrength * std::exp(-d / sky.glowSize));
        if (sky.clouds > 0) {
            // Clouds flatten towards the horizon, as seen from below.
            const double flatten = 1 + 2.0 * Clamp01(y / sky.horizon);
            const double nx = x / (sky.cloudScale * sky.stretch), ny = y * flatten / sky.cloudScale;
            const double n = noise.Fbm(nx, ny, 5) * 0.5 + 0.5;
            // More cloud means a lower threshold: clouds = 0.4 gives an edge of 0.6, so density
            // rises from noise values of 0.55 to 0.85.
            const double edge = 1 - sky.clouds;
            const double density = SmoothStep(edge - 0.05, edge + 0.25, n);
            if (density > 0) {
                // Lit from the sun's side: the density a little towards the sun is lower.
                const double lx = (sky.sun.x() - x), ly = (sky.sun.y() - y);
                const double len = std::max(1.0, std::hypot(lx, ly));
                const double step = 0.04;
                const double n2 = noise.Fbm(nx + lx / len * step, ny + ly / len * step, 5) * 0.5 + 0.5;
                // Where the noise thins out towards the sun, n - n2 is positive and the cloud
                // brightens; a difference of 0.05 already gives full light.
                const double lit = Clamp01(0.55 + (n - n2) * 9);
                const Colour cloud = Mix(sky.cloudShade, sky.cloudLight, lit);
                // From 0.6 of the way down to the horizon the clouds fade, to half their density
                // at the horizon itself.
                c = Mix(c, cloud, density * (1 - 0.5 * Clamp01((y / sky.horizon - 0.6) * 2.5)));
            }
        }
        return c;
    });
    if (sky.stars > 0) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const int count = static_cast<int>(sky.stars * 600);
        for (int i = 0; i < count; ++i) {
            // The power crowds the stars towards the top: a draw of 0.5 lands at 0.33 of the way
            // to the horizon.
            const double x = rng.Range(0, W), y = std::pow(rng.Uniform(), 1.6) * sky.horizon;
            // The fourth power keeps most stars tiny: half have a radius below 0.48, while the
            // largest approach 1.7.
            const double r = 0.4 + std::pow(rng.Uniform(), 4) * 1.3;
            p.setPen(Qt::NoPen);
            p.setBrush(Colour(1, 1, 0.95f).ToQColor(static_cast<int>(120 + rng.Int(135) * (1 - y / sky.horizon))));
            p.drawEllipse(QPointF(x, y), r, r);
        }
    }
    if (sky.sunRadius > 0) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The halo fades to nothing at 2.2 radii. It is drawn before the disc, which would
        // otherwise be veiled by it.
        QRadialGradient halo(sky.sun, sky.sunRadius * 2.2);
        halo.setColorAt(0, sky.sunColour.ToQColor(150));
        halo.setColorAt(1, sky.sunColour.ToQColor(0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(sky.sun, sky.sunRadius * 2.2, sky.sunRadius * 2.2);
        p.setBrush(sky.sunColour.ToQColor());
        p.drawEllipse(sky.sun, sky.sunRadius, sky.sunRadius);
        if (sky.moon) {
            // Maria: a few darker, soft patches.
            for (int i = 0; i < 7; ++i) {
                // Centres stay within 0.6 of the radius and patches within 0.35, together 0.95, so
                // no patch sticks out of the disc.
                const double a = rng.Range(0, 2 * Pi), r = rng.Range(0, sky.sunRadius * 0.6);
                const double s = rng.Range(0.15, 0.35) * sky.sunRadius;
                p.setBrush((sky.sunColour * 0.8f).ToQColor(90));
                p.drawEllipse(QPointF(sky.sun.x() + r * std::cos(a), sky.sun.y() + r * std::sin(a)), s, s * 0.8);
            }
        }
    }
}


std::vector<double> RidgeLine(const Ridge& r, std::uint64_t seed)
{
    const Noise noise(seed);
    std::vector<double> line(W);
    for (int x = 0; x < W; ++x) {
        // A larger scale stretches the noise and gives broader hills. The second coordinate is
        // fixed, so the outline is a single cut through the noise field.
        const double u = x / r.scale;
        const double n = r.ridged ? noise.Ridged(u, 0.5, r.octaves) * 2 - 0.9 : noise.Fbm(u, 0.5, r.octaves);
        // y grows downwards, so positive noise raises the ridge by making the value smaller.
        line[static_cast<size_t>(x)] = r.base - n * r.amplitude;
    }
    return line;
}

void PaintRidge(QImage& image, const Ridge& r, const std::vector<double>& line, std::uint64_t seed)
{
    // The offset keeps the surface texture from repeating the outline's noise when a caller passes
    // both functions the same seed.
    const Noise noise(seed + 77);
    // The smallest y is the highest point, and the rows above it are skipped. line needs an entry
    // for each of the W columns.
    const double highest = *std::min_element(line.begin(), line.end());
    // Rocky relief: the slope of a ridged noise field across three pixels, lit from the left.
    constexpr int Span = 3;
    // The extra Span entries let the last column read rock[x + Span]. The row is computed once and
    // used for both ends of each slope.
    std::vector<double> rock(static_cast<size_t>(W + Span));
    for (int y = std::max(0, static_cast<int>(highest)); y < H; ++y) {
        if (r.relief > 0)
            for (int k = 0; k < W + Span; ++k)
                rock[static_cast<size_t>(k)] = noise.Ridged((k - Span / 2.0) / 60.0, y / 45.0, 5);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            // Measured from the pixel's centre: exactly on the line below is 0 and coverage 0.5,
            // half ridge and half background.
            const double below = y + 0.5 - line[static_cast<size_t>(x)];
            const double coverage = Clamp01(below + 0.5); // soft edge of one pixel
            if (coverage <= 0)
                continue;
            const double t = Clamp01(below / r.depth);
            Colour c = Mix(r.top, r.bottom, t);
            double shade = 1 + r.texture * noise.Fbm(x / 40.0, y / 40.0, 3);
            // Noise that rises to the right means a face turned left, towards the light, so it
            // brightens; a falling one darkens.
            if (r.relief > 0)
                shade += r.relief * (rock[static_cast<size_t>(x + Span)] - rock[static_cast<size_t>(x)]) * 8;
            c = c * static_cast<float>(shade);
            if (r.snow >= 0 && y < r.snow) {
                const double drift = noise.Fbm(x / 25.0, y / 12.0, 4);
                // Snow is complete 25 units above its limit. Drift moves that limit unevenly, and
                // depth under the crest thins it: 40 pixels above, drift -0.5 and below 50 leave
                // 40 - 15 - 10 = 15, a partial cover. A negative r.snow turns snow off.
                const double amount = SmoothStep(0, 25, r.snow - y + drift * 30 - below * 0.2);
                c = Mix(c, Colour(0.93f, 0.95f, 1.0f) * static_cast<float>(0.85 + 0.3 * Clamp01(shade - 0.8)), amount);
            }
            // Haze is strongest at the crest and falls to 40% of that at full depth, so ridges
            // pale towards their outline.
            c = Mix(c, r.haze, r.hazeAmount * (1 - 0.6 * t));
            row[x] = Mix(Colour::FromRgb(row[x]), c, coverage).ToRgb();
        }
    }
}

// Trees may stand past the right edge, so x is clamped to the last column rather than read beyond
// the line.
double LineAt(const std::vector<double>& line, double x)
{
    return line[static_cast<size_t>(std::clamp(static_cast<int>(x), 0, W - 1))];
}

// Conifers standing on a ridge line.
void PaintPines(QImage& image, const std::vector<double>& line, double spacing, double minHeight, double maxHeight,
                Colour colour, std::uint64_t seed, Colour snow, bool shadows)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    Rng rng(seed);
    // spacing must be positive, or x would not advance. Steps average 0.9 of it, and trees just
    // outside the right edge still reach in with their branches.
    for (double x = rng.Range(0, spacing); x < W + spacing; x += spacing * rng.Range(0.4, 1.4)) {
        const double h = rng.Range(minHeight, maxHeight);
        // The foot sits a little below the ridge line, so that no gap shows under the trunk on a
        // slope.
        const double base = LineAt(line, x) + h * 0.12;
        const double w = h * rng.Range(0.28, 0.36);
        const Colour tone = colour * static_cast<float>(rng.Range(0.8, 1.15));
        if (shadows) {
            QPainterPath shade;
            shade.moveTo(x - h * 0.1, base);
            shade.lineTo(x + h * 0.9, base + h * 0.25);
            shade.lineTo(x + h * 0.1, base + 4);
            shade.closeSubpath();
            p.setBrush(QColor(70, 90, 150, 70));
            p.drawPath(shade);
        }
        p.setBrush((tone * 0.6f).ToQColor());
        p.drawRect(QRectF(x - w * 0.06, base - h * 0.2, w * 0.12, h * 0.2));
        const int tiers = 4 + rng.Int(3);
        // Tiers go from the ground up, each overlapping the one below. With 4 tiers the last
        // starts at 0.72 of the height with 0.4 of the width; its tip would reach 1.1, so std::max
        // cuts it at the tree's height h.
        for (int t = 0; t < tiers; ++t) {
            const double f = static_cast<double>(t) / tiers;
            const double tierBase = base - h * 0.12 - f * h * 0.8;
            const double tierWidth = w * (1 - f * 0.8);
            const double tierTop = tierBase - h * 0.38;
            QPainterPath tier;
            tier.moveTo(x - tierWidth, tierBase);
            tier.quadTo(x - tierWidth * 0.3, tierBase - h * 0.1, x, std::max(tierTop, base - h));
            tier.quadTo(x + tierWidth * 0.3, tierBase - h * 0.1, x + tierWidth, tierBase);
            tier.closeSubpath();
            p.setBrush(tone.ToQColor());
            p.drawPath(tier);
            // The shaded right half gives the tree its volume.
            QPainterPath shadow;
            shadow.moveTo(x, std::max(tierTop, base - h));
            shadow.quadTo(x + tierWidth * 0.3, tierBase - h * 0.1, x + tierWidth, tierBase);
            shadow.lineTo(x, tierBase - h * 0.03);
            shadow.closeSubpath();
            p.setBrush((tone * 0.7f).ToQColor());
            p.drawPath(shadow);
            // A negative red channel in snow means no snow caps.
            if (snow.r >= 0) {
                QPainterPath cap;
                cap.moveTo(x - tierWidth * 0.9, tierBase - 1);
                cap.quadTo(x - tierWidth * 0.3, tierBase - h * 0.12, x, std::max(tierTop, base - h));
                cap.lineTo(x - tierWidth * 0.1, tierBase - h * 0.08);
                cap.closeSubpath();
                p.setBrush(snow.ToQColor(220));
                p.drawPath(cap);
            }
        }
    }
}

// Broad-leaved trees: a trunk with a few branches and a crown of leaf clusters, lit from the
// upper left: dark clusters first, lighter and smaller ones on top.
void PaintRoundTrees(QImage& image, const std::vector<double>& line, double spacing, double minSize, double maxSize,
                     const std::vector<Colour>& crowns, std::uint64_t seed, double lean)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(seed);
    for (double x = rng.Range(0, spacing); x < W + spacing; x += spacing * rng.Range(0.5, 1.5)) {
        const double s = rng.Range(minSize, maxSize);
        const double base = LineAt(line, x) + s * 0.12;
        // crowns must not be empty: Int(0) returns 0, which would index past the end.
        const Colour crown = crowns[static_cast<size_t>(rng.Int(static_cast<int>(crowns.size())))];
        const double tilt = lean + rng.Range(-0.05, 0.05);
        const QPointF centre(x + tilt * s, base - s * 0.95);
        const double rx = s * rng.Range(0.38, 0.5), ry = s * rng.Range(0.32, 0.42);
        const QColor bark = Colour::Hex(0x3B2A1E).ToQColor();
        p.setPen(QPen(bark, std::max(1.0, s * 0.07), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, base), QPointF(centre.x(), centre.y() + ry * 0.2));
        p.setPen(QPen(bark, std::max(0.8, s * 0.03), Qt::SolidLine, Qt::RoundCap));
        for (int b = 0; b < 3; ++b) {
            const double t = rng.Range(0.3, 0.7);
            // Branches start between 30% and 70% of the way from the foot of the trunk to the
            // crown's centre, so the leaves painted afterwards hide their tips.
            const QPointF from(x + (centre.x() - x) * t, base + (centre.y() - base) * t);
            p.drawLine(from, from + QPointF(rng.Range(-0.5, 0.5) * rx, -rng.Range(0.3, 0.6) * ry));
        }
        p.setPen(Qt::NoPen);
        const int clusters = 26 + static_cast<int>(s / 4);
        for (int layer = 0; layer < 4; ++layer) {
            const float tone = 0.55f + 0.17f * static_cast<float>(layer);
            const double shift = layer * 0.07; // lighter clusters sit towards the light
            // Fewer clusters per layer leave the darker ones visible round the rim: for s = 40 the
            // layers hold 40, 22, 16 and 13.
            for (int b = 0; b < clusters / (layer + 1) + 4; ++b) {
                const double a = rng.Range(0, 2 * Pi);
                // The square root spreads clusters evenly over the crown's area; a plain draw
                // would crowd them in the middle.
                const double r = std::sqrt(rng.Uniform()) * (1 - 0.15 * layer);
                const double br = s * rng.Range(0.09, 0.16) * (1 - 0.15 * layer);
                const QPointF c(centre.x() + r * rx * std::cos(a) - shift * rx,
                                centre.y() + r * ry * std::sin(a) - shift * ry * 1.3);
                const Colour leaf = crown * (tone * static_cast<float>(rng.Range(0.88, 1.12)));
                p.setBrush(leaf.ToQColor());
                p.drawEllipse(c, br, br * rng.Range(0.75, 1.0));
            }
        }
    }
}


void PaintWater(QImage& image, const Water& w, std::uint64_t seed)
{
    const Noise noise(seed);
    // The rows below are overwritten as the loop runs, so reflections are read from this untouched
    // copy.
    const QImage scene = image.copy();
    Rng rng(seed);
    for (int y = static_cast<int>(w.level); y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double depth = (y - w.level) / (H - w.level); // 0 at the shore line
        for (int x = 0; x < W; ++x) {
            // Waves get bigger and less squeezed towards the viewer.
            const double wy = y / (3 + 10 * depth);
            const double wave = noise.Fbm(x / (60 + 140 * depth), wy, 4);
            // Both displacements grow with depth, so the reflection is nearly still at the shore
            // and broken up in the foreground.
            const double dx = wave * w.ripple * (0.3 + 2 * depth);
            const double dy = noise.At(x / 90.0, wy * 1.7) * w.ripple * (0.5 + 3 * depth);
            // Mirrors the row about the shore line: 10 pixels below it reads 10 pixels above, plus
            // the ripple.
            const double sy = 2 * w.level - y + dy;
            // The clamp keeps the sample above the shore, so water never reflects itself. Its
            // range needs a level of at least 1.
            Colour c = Sample(scene, x + dx, std::clamp(sy, 0.0, w.level - 1));
            c = Mix(c, w.tint, w.tintAmount + 0.25 * depth);
            c = c * static_cast<float>(0.92 + 0.16 * wave);
            if (w.glitter > 0) {
                const double spread = 30 + 160 * depth;
                // The glitter path widens from 30 pixels at the shore to 190 at the bottom edge.
                const double near = std::exp(-std::pow((x - w.glitterX) / spread, 2));
                const double crest = noise.Fbm(x / 14.0, y / 3.0, 3);
                // Sparks appear on wave crests alone, and the generator is drawn from just for
                // those pixels, so changing the threshold shifts all later sparks.
                if (crest > 0.35 && rng.Uniform() < near * w.glitter)
                    c = Mix(c, w.glitterColour, 0.85);
                c = c + w.glitterColour * static_cast<float>(near * w.glitter * 0.12);
            }
            line[x] = c.ToRgb();
        }
    }
}

void PaintMist(QImage& image, double centre, double thickness, Colour colour, double strength, std::uint64_t seed)
{
    const Noise noise(seed);
    // At 2.2 thicknesses from the centre the bell curve is down to about 0.008, so the rows beyond
    // can be left out. thickness must be positive.
    const int from = std::max(0, static_cast<int>(centre - 2.2 * thickness));
    const int to = std::min(H, static_cast<int>(centre + 2.2 * thickness) + 1);
    for (int y = from; y < to; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = std::exp(-std::pow((y + 0.5 - centre) / thickness, 2));
        for (int x = 0; x < W; ++x) {
            const double wisps = 0.65 + 0.35 * noise.Fbm(x / 160.0, y / 30.0, 4);
            line[x] = Mix(Colour::FromRgb(line[x]), colour, Clamp01(strength * v * wisps)).ToRgb();
        }
    }
}

// Small blossoms scattered over a meadow, denser and bigger towards the viewer.
void PaintBlossoms(QImage& image, double from, int count, const std::vector<Colour>& colours, std::uint64_t seed)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The square root pushes t towards 1, the near edge: half of the blossoms get a t above
        // 0.71.
        const double t = std::sqrt(rng.Uniform());
        const double y = from + t * (H - from);
        const double x = rng.Range(-5, W + 5);
        // The radius grows from 0.8 at the far edge to 4 at the bottom.
        const double r = 0.8 + t * t * 3.2;
        const Colour c = colours[static_cast<size_t>(rng.Int(static_cast<int>(colours.size())))];
        // A darker copy, shifted down and right by 0.3 of the radius, goes first and shows as the
        // blossom's shadow.
        p.setBrush((c * 0.6f).ToQColor());
        p.drawEllipse(QPointF(x + r * 0.3, y + r * 0.3), r, r * 0.8);
        p.setBrush(c.ToQColor());
        p.drawEllipse(QPointF(x, y), r, r * 0.8);
    }
}

// Grass blades in front: thin curved strokes.
void PaintGrass(QImage& image, double from, int count, Colour base, std::uint64_t seed)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double t = std::sqrt(rng.Uniform());
        // The extra 4 pixels put the roots of the nearest blades below the picture, so their cut
        // ends stay hidden.
        const double y = from + t * (H - from) + 4;
        const double x = rng.Range(-5, W + 5);
        // Blades are 4 pixels high at the far edge and up to about 38 at the bottom.
        const double h = 4 + t * t * 26 * rng.Range(0.6, 1.3);
        const double bend = rng.Range(-0.5, 0.5) * h;
        QPainterPath blade;
        blade.moveTo(x, y);
        // The control point takes a fifth of the bend, so a blade rises almost straight and curves
        // over near its tip.
        blade.quadTo(x + bend * 0.2, y - h * 0.6, x + bend, y - h);
        p.setPen(QPen((base * static_cast<float>(rng.Range(0.7, 1.3))).ToQColor(), 0.6 + t * 1.2));
        p.drawPath(blade);
    }
}
