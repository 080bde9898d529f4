// Landscapes: a sky with sun or moon and clouds, layered ridges fading into the haze,
// trees along the ridges, water that mirrors the scene, mist and a foreground.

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

// Paints ten landscape pictures and hands their painters to the catalog as one theme. A scene
// starts from an empty picture, paints the sky, and then adds land, water, mist and plants from
// back to front on the same image, so later steps cover earlier ones. Ridge outlines are kept in a
// vector when trees must stand on them, which ties the plants to the land already drawn. Water can
// only mirror what is in the image when it is painted, so the order of the calls decides what is
// reflected. The seeds are literals, with a different number for nearly every layer, so changing
// one leaves the seeds of the others alone.
constexpr double Pi = 3.14159265358979323846;
// An outline holds one y per pixel column and is indexed from 0 to W - 1. Y grows downwards, so
// subtracting from an entry raises the land and adding lowers it.
constexpr int W = PictureWidth;
constexpr int H = PictureHeight;

// The far and middle ridges, the mist, the shore and its small pines come before the water so that
// they can appear in the reflection. The bank with the tall pines comes after it and covers the
// mirrored picture instead of being part of it.
QImage MountainLakeDawn()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x3A4E8C), Colour::Hex(0x9C7BB0), Colour::Hex(0xF2A7A0), Colour::Hex(0xFFD6A5) };
    sky.horizon = 300;
    sky.sun = { 470, 250 };
    sky.sunRadius = 0;
    sky.glow = Colour::Hex(0xFFC890);
    sky.glowStrength = 0.55;
    sky.glowSize = 140;
    sky.clouds = 0.42;
    sky.cloudScale = 150;
    sky.stretch = 3.5;
    sky.cloudLight = Colour::Hex(0xFFD2B8);
    sky.cloudShade = Colour::Hex(0x8A6F9E);
    PaintSky(img, sky, 11);
    Ridge far { 215, 95, 220, 7, true, Colour::Hex(0x8A8FB8), Colour::Hex(0x6C739E), 120, 0.05, 0.35, 205,
                Colour::Hex(0xE8B8B8), 0.25 };
    PaintRidge(img, far, RidgeLine(far, 12), 12);
    Ridge mid { 275, 45, 160, 6, true, Colour::Hex(0x4C5C7E), Colour::Hex(0x33425E), 80, 0.08, 0.3, -1,
                Colour::Hex(0xD9A0A8), 0.18 };
    const auto midLine = RidgeLine(mid, 13);
    PaintRidge(img, mid, midLine, 13);
    PaintMist(img, 300, 18, Colour::Hex(0xF0C8C0), 0.55, 14);
    Ridge shore { 318, 10, 120, 5, false, Colour::Hex(0x253A2C), Colour::Hex(0x1A2A20), 40, 0.1 };
    // The same outline goes to PaintRidge and PaintPines. The shore is based at 318, just above
    // the water that starts at 322, so the pines are rooted on a strip of land directly behind the
    // lake.
    const auto shoreLine = RidgeLine(shore, 15);
    PaintRidge(img, shore, shoreLine, 15);
    PaintPines(img, shoreLine, 9, 14, 34, Colour::Hex(0x22402E), 16);
    PaintWater(img, { 322, Colour::Hex(0x3A4E7A), 0.25, 2.5, 0 }, 17);
    Ridge bank { 478, 22, 180, 5, false, Colour::Hex(0x3E5A2E), Colour::Hex(0x22331A), 60, 0.25 };
    const auto bankLine = RidgeLine(bank, 18);
    PaintRidge(img, bank, bankLine, 18);
    PaintPines(img, bankLine, 70, 130, 230, Colour::Hex(0x1C3A26), 19);
    PaintGrass(img, 470, 1400, Colour::Hex(0x4E6E34), 20);
    return img;
}

QImage SeaSunset()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x2B1E4A), Colour::Hex(0x8E3B5E), Colour::Hex(0xF2683C), Colour::Hex(0xFFC35C) };
    sky.horizon = 330;
    sky.sun = { 300, 300 };
    sky.sunRadius = 34;
    sky.sunColour = Colour::Hex(0xFFE6A0);
    sky.glow = Colour::Hex(0xFFA040);
    sky.glowStrength = 0.8;
    sky.glowSize = 170;
    sky.clouds = 0.45;
    sky.cloudScale = 120;
    sky.stretch = 4.5;
    sky.cloudLight = Colour::Hex(0xFFB070);
    sky.cloudShade = Colour::Hex(0x5A2A50);
    PaintSky(img, sky, 21);
    Ridge cape { 0, 10, 60, 5, false, Colour::Hex(0x3A2440), Colour::Hex(0x2A1A30), 40, 0.05 };
    auto capeLine = RidgeLine(cape, 22);
    // The ridge starts from base 0, so this loop supplies its whole height. Up to x = 440 the
    // offset is 335, which is 5 pixels below the waterline at 330, so the water painted next hides
    // most of that part. At x = 580 the first step is half done and gives 335 - 27.5 = 307.5; at x
    // = 720 both steps are complete and give 260.
    for (int x = 0; x < W; ++x) // a far cape rising towards the right edge
        capeLine[static_cast<size_t>(x)] += 335 - SmoothStep(440, 720, x) * 55 - SmoothStep(600, 720, x) * 20;
    PaintRidge(img, cape, capeLine, 22);
    // The 300 repeats the x of sky.sun, and 330 repeats the horizon. If the sun or the horizon
    // moves, these values must move with it.
    PaintWater(img, { 330, Colour::Hex(0x3A2050), 0.3, 4, 0.9, 300, Colour::Hex(0xFFD080) }, 23);
    Ridge cliff { 0, 25, 90, 6, true, Colour::Hex(0x1E1420), Colour::Hex(0x120A14), 80, 0.08, 0.3 };
    auto cliffLine = RidgeLine(cliff, 24);
    // The cubic term keeps the top nearly level and then drops fast: the offset is 300 at x = 0,
    // 332.5 at x = 115 and 560 at x = 230. It passes the waterline at 330 near x = 112, before the
    // small noise of the ridge is added. The cliff is painted after the water, so it stands in
    // front of the sea.
    for (int x = 0; x < W; ++x) // a headland on the left, falling steeply into the sea
        cliffLine[static_cast<size_t>(x)] += 300 + std::pow(x / 230.0, 3) * 260;
    PaintRidge(img, cliff, cliffLine, 24);
    PaintPines(img, cliffLine, 38, 40, 80, Colour::Hex(0x160E18), 25);
    return img;
}

QImage AlpineSummer()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x1F5FB0), Colour::Hex(0x4C8FD6), Colour::Hex(0xB8DAF2) };
    sky.horizon = 230;
    sky.sun = { 120, 60 };
    sky.glow = Colour::Hex(0xFFF6D8);
    sky.glowStrength = 0.35;
    sky.glowSize = 120;
    sky.clouds = 0.45;
    sky.cloudScale = 130;
    sky.stretch = 1.8;
    PaintSky(img, sky, 31);
    // A green valley that rises into rocky, snow-capped peaks further away.
    const Noise relief(32);
    // Ground height at a point, with x across the view and z away from the camera. The mountains
    // are multiplied by rise, which is 0 up to z = 45 and 1 from z = 140, so they cannot block the
    // near view. The valley floor curves up to the sides: x = 50 adds 2² * 0.6 = 2.4 and x = 100
    // adds 9.6. Ridged must not return a negative value here, because pow with the exponent 1.3
    // would give NaN and spoil the height.
    auto height = [&](double x, double z) {
        const double rise = SmoothStep(45, 140, z);
        const double mountains = (std::pow(relief.Ridged(x / 70.0 + 3.1, z / 70.0, 4, 2.0, 0.45), 1.3) * 50
                                  + relief.Fbm(x / 18.0, z / 18.0, 4) * 5) * rise;
        const double valley = relief.Fbm(x / 14.0, z / 14.0, 4) * 1.6 + std::pow(std::fabs(x) / 25, 2) * 0.6;
        return mountains + valley;
    };
    const Noise patches(33);
    // Colours a ground point from its height h and its slopes gx and gz. The covers are laid in
    // the order grass, forest, rock, snow, and each mix can hide the ones before it, so changing
    // the order changes which cover wins.
    auto colour = [&](double x, double z, double h, double gx, double gz) {
        // For a surface given as a height over x and z, (-gx, 1, -gz) is perpendicular to the
        // ground. Its length is at least 1, so the division by len below cannot be by zero.
        const double nx = -gx, ny = 1, nz = -gz;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        // The light comes from the left, from above and from the viewer's side, matching a sun
        // placed at x = 120. Clamping keeps slopes that face away from going negative. Level
        // ground gets 0.7 and ends with a brightness of 0.25 + 0.95 * 0.7 = 0.915, while ground in
        // full shade keeps 0.25.
        const double light = Clamp01((nx * -0.6 + ny * 0.7 + nz * -0.35) / len);
        const double steep = std::sqrt(gx * gx + gz * gz);
        const double n = patches.Fbm(x / 2.5, z / 2.5, 4);
        const Colour grass = Mix(Colour::Hex(0x4E8A2E), Colour::Hex(0x9AC050), 0.5 + 0.5 * n);
        // Woods in patches, each tree crown a speck of the fine noise.
        const double crowns = patches.At(x * 2.2, z * 2.2);
        const Colour forest = Colour::Hex(0x1E4626) * static_cast<float>(0.8 + 0.5 * crowns);
        // Woods are most likely at height 5 and thin out above and below it: at h = 15 the last
        // term takes off 0.4, which only a strong noise value can make up for.
        const double woods = patches.Fbm(x / 9.0 + 7, z / 9.0, 4) + 0.15 - std::fabs(h - 5) * 0.04;
        const Colour rock = Mix(Colour::Hex(0x574C46), Colour::Hex(0x8C8074), 0.5 + 0.5 * n);
        const Colour snow = Colour::Hex(0xF4F8FF);
        Colour c = Mix(grass, forest, SmoothStep(0.0, 0.12, woods));
        // Height helps slope to bare the rock. With n = 0 and h = 20 the height adds 0.5, so rock
        // begins to show at a slope of 0.3 and covers fully at 0.9, while at h = 0 it needs 0.8
        // and 1.4.
        c = Mix(c, rock, SmoothStep(0.8, 1.4, steep + n * 0.3 + h * 0.025));
        // Steep ground holds less snow. With n = 0, level ground turns white between heights 24
        // and 27, but a slope of 1 moves that band up to 27 to 30.
        c = Mix(c, snow, SmoothStep(24, 27, h + n * 4 - steep * 3));
        return c * static_cast<float>(0.25 + 0.95 * light);
    };
    Terrain t;
    t.cameraHeight = 6;
    // Must equal sky.horizon, so that the distant ground meets the sky where its gradient ends.
    t.horizon = 230;
    t.focal = 520;
    t.near = 2;
    t.far = 450;
    t.step = 0.008;
    t.haze = Colour::Hex(0xB8D4EE);
    t.hazeDistance = 420;
    PaintTerrain(img, t, height, colour);
    std::vector<double> meadowLine(W);
    for (int x = 0; x < W; ++x)
        meadowLine[static_cast<size_t>(x)] = 470 + 25 * std::sin(x / 130.0 + 0.5);
    PaintRoundTrees(img, meadowLine, 260, 70, 110, { Colour::Hex(0x3E7A30), Colour::Hex(0x4A8A34), Colour::Hex(0x5A8A2A) }, 36);
    PaintBlossoms(img, 380, 1400, { Colour::Hex(0xFFFFFF), Colour::Hex(0xFFE04A), Colour::Hex(0xD04AA0),
                                    Colour::Hex(0x7A60E0) }, 37);
    PaintGrass(img, 420, 1500, Colour::Hex(0x5C9030), 38);
    return img;
}

QImage AutumnValley()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x5A7BA8), Colour::Hex(0xA8B8C8), Colour::Hex(0xF0D8B0) };
    sky.horizon = 240;
    sky.sun = { 560, 150 };
    sky.glow = Colour::Hex(0xFFD8A0);
    sky.glowStrength = 0.3;
    sky.glowSize = 110;
    sky.clouds = 0.35;
    sky.cloudScale = 160;
    sky.stretch = 3;
    sky.cloudLight = Colour::Hex(0xFFF0E0);
    sky.cloudShade = Colour::Hex(0xA090A0);
    PaintSky(img, sky, 41);
    Ridge far { 200, 40, 250, 6, false, Colour::Hex(0x9A8A90), Colour::Hex(0x887880), 80, 0.06, 0, -1,
                Colour::Hex(0xF0D8C0), 0.3 };
    PaintRidge(img, far, RidgeLine(far, 42), 42);
    // Both rows of trees draw from this palette, the small ones on the hills and the large ones on
    // the bank. Two of its colours return in the specks scattered by PaintBlossoms, which ties the
    // ground to the trees.
    const std::vector<Colour> autumn { Colour::Hex(0xC8501E), Colour::Hex(0xE08A1E), Colour::Hex(0xE8B830),
                                       Colour::Hex(0xA83A1E), Colour::Hex(0x8A8A2A) };
    Ridge hills { 255, 40, 200, 6, false, Colour::Hex(0x8A5A30), Colour::Hex(0x6A4226), 80, 0.2 };
    const auto hillLine = RidgeLine(hills, 43);
    PaintRidge(img, hills, hillLine, 43);
    PaintRoundTrees(img, hillLine, 11, 14, 22, autumn, 44);
    PaintMist(img, 262, 14, Colour::Hex(0xF0E0D0), 0.35, 45);
    PaintWater(img, { 300, Colour::Hex(0x506070), 0.25, 3, 0 }, 46);
    Ridge bank { 440, 40, 220, 5, false, Colour::Hex(0x7A6A2A), Colour::Hex(0x5A4A1E), 100, 0.3 };
    const auto bankLine = RidgeLine(bank, 47);
    PaintRidge(img, bank, bankLine, 47);
    PaintRoundTrees(img, bankLine, 120, 90, 140, autumn, 48, 0.05);
    PaintBlossoms(img, 440, 1500, { Colour::Hex(0xC8501E), Colour::Hex(0xE8B830), Colour::Hex(0x9A3A1A),
                                    Colour::Hex(0xD88A2A) }, 49);
    return img;
}

// The peaks, the snowy forest and the mist are in place before the lake is painted, so the ice can
// mirror them. The snow bank and the large pines follow and cover its lower part.
QImage WinterForest()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x7090B8), Colour::Hex(0xB8C8E0), Colour::Hex(0xF0E0E8) };
    sky.horizon = 280;
    sky.sun = { 200, 210 };
    sky.sunRadius = 18;
    sky.sunColour = Colour::Hex(0xFFF8E8);
    sky.glow = Colour::Hex(0xFFE8D0);
    sky.glowStrength = 0.3;
    sky.glowSize = 90;
    sky.clouds = 0.3;
    sky.cloudScale = 120;
    sky.stretch = 4;
    sky.cloudLight = Colour::Hex(0xFFF8F8);
    sky.cloudShade = Colour::Hex(0xA8A8C0);
    PaintSky(img, sky, 51);
    Ridge peaks { 210, 70, 200, 7, true, Colour::Hex(0xC8D4E8), Colour::Hex(0xA8B8D0), 100, 0.04, 0.5, 400,
                  Colour::Hex(0xE8E8F0), 0.25 };
    PaintRidge(img, peaks, RidgeLine(peaks, 52), 52);
    Ridge forest { 285, 30, 160, 6, false, Colour::Hex(0xDCE4F0), Colour::Hex(0xC0CCE0), 60, 0.06 };
    const auto forestLine = RidgeLine(forest, 53);
    PaintRidge(img, forest, forestLine, 53);
    PaintPines(img, forestLine, 8, 20, 38, Colour::Hex(0x2E4A48), 54, Colour::Hex(0xF4F8FF));
    PaintMist(img, 300, 16, Colour::Hex(0xF0F0F8), 0.4, 55);
    // A frozen lake: a pale, hardly rippled mirror.
    PaintWater(img, { 315, Colour::Hex(0xC8D8E8), 0.45, 0.8, 0 }, 56);
    Ridge snow { 450, 30, 220, 5, false, Colour::Hex(0xE4EAF4), Colour::Hex(0xB4C0D8), 90, 0.2, 0.15 };
    const auto snowLine = RidgeLine(snow, 57);
    PaintRidge(img, snow, snowLine, 57);
    PaintPines(img, snowLine, 95, 140, 250, Colour::Hex(0x24403C), 58, Colour::Hex(0xF8FAFF), true);
    PaintBlossoms(img, 470, 500, { Colour::Hex(0xFFFFFF), Colour::Hex(0xDDE8FF) }, 59);
    return img;
}

QImage DesertDunes()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x2C6EB0), Colour::Hex(0x78B0D8), Colour::Hex(0xF4E4C8) };
    sky.horizon = 190;
    sky.sun = { 610, 60 };
    sky.sunRadius = 22;
    sky.sunColour = Colour::Hex(0xFFFBEA);
    sky.glow = Colour::Hex(0xFFF0C0);
    sky.glowStrength = 0.5;
    sky.clouds = 0.3;
    sky.cloudScale = 110;
    sky.stretch = 5;
    PaintSky(img, sky, 61);
    const Noise warp(62);
    // Dunes: a long windward slope up to a sharp crest, then a steep lee face.
    auto height = [&](double x, double z) {
        // One set of parallel dunes: angle turns the direction in which they repeat, period is
        // their spacing and amp their height. The noise bends the crests so that they do not run
        // as straight lines. The two sets added below cross at different angles and can together
        // reach 2.6 + 1.1 = 3.7 before the broad swell is added.
        auto system = [&](double angle, double period, double amp, double phase) {
            const double u = (x * std::cos(angle) + z * std::sin(angle)) / period + phase
                + warp.Fbm(x / 40.0, z / 40.0, 3) * 0.6;
            // Position within one dune, from 0 up to 1. Using floor keeps this right for negative
            // u as well, where a cast to int would flip the profile.
            const double f = u - std::floor(u);
            // Both branches give 1 at f = 0.72, and the profile is 0 at both ends of the period,
            // so the ground has a sharp crest but no gaps. At f = 0.36 the windward side has risen
            // to sin(Pi / 4) = 0.71, while at f = 0.86, halfway down the lee side, the height is
            // 0.5^1.5 = 0.35.
            const double shape = f < 0.72 ? std::sin(f / 0.72 * Pi / 2) : std::pow((1 - f) / 0.28, 1.5);
            return amp * shape;
        };
        return system(0.35, 22, 2.6, 0.0) + system(-0.5, 13, 1.1, 0.3) + warp.Fbm(x / 60.0, z / 60.0, 3) * 1.5;
    };
    const Noise ripple(64);
    const Colour sand = Colour::Hex(0xEDB676);
    const Colour shadow = Colour::Hex(0x9A5A44);
    auto colour = [&](double x, double z, double h, double gx, double gz) {
        // Light from the right, low above the dunes.
        const double nx = -gx, ny = 1, nz = -gz;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Left unclamped, since SmoothStep already turns anything below 0.05 into full shadow;
        // only the brightness on the line after next needs Clamp01. Level ground gets about 0.55,
        // above the upper limit of 0.5, so it is pure sand colour and only slopes turned from the
        // light darken.
        const double light = (nx * 0.75 + ny * 0.55 + nz * -0.35) / len;
        Colour c = Mix(shadow, sand, SmoothStep(0.05, 0.5, light));
        c = c * static_cast<float>(0.85 + 0.3 * Clamp01(light));
        // Wind ripples, fading out with distance before they would alias.
        const double fine = std::sin((x * 0.9 + z * 0.3) * 9 + ripple.Fbm(x / 3.0, z / 3.0, 2) * 6);
        // The ripples change the brightness by up to 6 percent at z = 0, by 3 percent at z = 12.5
        // and not at all from z = 25 on. The clamp is what keeps them from coming back with
        // reversed sign further away.
        c = c * static_cast<float>(1 + 0.06 * fine * Clamp01(1 - z / 25));
        return c * static_cast<float>(0.95 + 0.05 * h / 4);
    };
    Terrain t;
    t.cameraHeight = 4.2;
    t.horizon = 190;
    t.focal = 560;
    t.haze = Colour::Hex(0xF0DCC0);
    t.hazeDistance = 260;
    PaintTerrain(img, t, height, colour);
    return img;
}

QImage MistyRanges()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0xF4C8A8), Colour::Hex(0xF8DCC0), Colour::Hex(0xFCEBD8) };
    sky.horizon = 200;
    sky.sun = { 230, 140 };
    sky.sunRadius = 40;
    sky.sunColour = Colour::Hex(0xFFF2E0);
    sky.glow = Colour::Hex(0xFFE0C0);
    sky.glowStrength = 0.4;
    sky.clouds = 0.2;
    sky.cloudScale = 100;
    sky.stretch = 6;
    sky.cloudLight = Colour::Hex(0xFFF0E8);
    sky.cloudShade = Colour::Hex(0xE0B0A0);
    PaintSky(img, sky, 71);
    // Ranges one behind the other, each darker and clearer than the one behind it.
    const Gradient tones { Colour::Hex(0xD8A8B0), Colour::Hex(0x9A7A9E), Colour::Hex(0x5E5480), Colour::Hex(0x2E2E50),
                           Colour::Hex(0x1A1A30) };
    for (int i = 0; i < 6; ++i) {
        const double t = i / 5.0;
        // With t going from 0 to 1, the base drops from 180 to 490, so each range stands lower in
        // the picture and hides the foot of the one behind. The amplitude and the width of the
        // shapes grow too, from 50 to 90 and from 140 to 290, which makes the near ranges look
        // larger.
        Ridge r { 180 + i * 62.0, 50 + i * 8.0, 140 + i * 30.0, 7, i % 2 == 0, tones.At(t), tones.At(t) * 0.9f,
                  80, 0.05, 0.15 * t, -1, Colour::Hex(0xFCE8D8), 0.0 };
        const auto line = RidgeLine(r, 72 + static_cast<std::uint64_t>(i));
        PaintRidge(img, r, line, 72 + static_cast<std::uint64_t>(i));
        if (i >= 2)
            PaintPines(img, line, 10 + i * 4, 8 + i * 6, 18 + i * 10, tones.At(t) * 0.85f, 80 + static_cast<std::uint64_t>(i));
        // The mist hangs 55 pixels below the ridge's actual height in the middle column, so it
        // follows the random outline. It is painted inside the loop so that it veils this range
        // but is covered by the next one. Its strength falls from 0.55 to 0.25 towards the front.
        PaintMist(img, line[W / 2] + 55, 26, Colour::Hex(0xFCE4D8), 0.55 - 0.06 * i, 90 + static_cast<std::uint64_t>(i));
    }
    return img;
}

QImage TropicalBay()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x1A78C8), Colour::Hex(0x58B0E8), Colour::Hex(0xC8ECF8) };
    sky.horizon = 250;
    sky.sun = { 600, 40 };
    sky.glow = Colour::Hex(0xFFFFF0);
    sky.glowStrength = 0.5;
    sky.clouds = 0.45;
    sky.cloudScale = 90;
    sky.stretch = 1.6;
    PaintSky(img, sky, 81);
    Ridge island { 0, 8, 40, 6, true, Colour::Hex(0x4A8A6A), Colour::Hex(0x3A7A5A), 40, 0.15, 0.3, -1,
                   Colour::Hex(0xC0E8F8), 0.35 };
    auto islandLine = RidgeLine(island, 82);
    // Two bell-shaped hills are subtracted from a level of 256. The main one lifts the outline to
    // about 181 at x = 470, the smaller one to about 219 at x = 330. Far from both, the level
    // stays 6 pixels below the waterline at 250, so the water painted next covers the land there
    // and the island ends in the sea.
    for (int x = 0; x < W; ++x)
        islandLine[static_cast<size_t>(x)] += 256 - 75 * std::exp(-std::pow((x - 470) / 90.0, 2))
            - 30 * std::exp(-std::pow((x - 330) / 60.0, 2));
    PaintRidge(img, island, islandLine, 82);
    // Shallow turquoise water over the sand, deeper blue further out.
    PaintWater(img, { 250, Colour::Hex(0x1AA0B8), 0.55, 2.5, 0 }, 83);
    const Noise caustics(84);
    // Works on the water already in the image, so it must run after PaintWater and before the
    // beach, which would otherwise be tinted too. The limit 250 has to match the horizon and the
    // waterline given above.
    Transform(img, [&](double x, double y, Colour c) {
        if (y < 250)
            return c;
        const double d = (y - 250) / (H - 250);
        const double n = caustics.Ridged(x / 40.0, y / 16.0, 3);
        c = Mix(c, Colour::Hex(0x40D8D0), SmoothStep(0.2, 0.9, d) * 0.5);
        // The divisor grows from 6 at the horizon to 26 at the bottom edge, so the swell is
        // tightly packed far out and broad near the beach.
        const double swell = caustics.Fbm(x / 70.0, y / (6 + 20 * d), 4);
        c = c * static_cast<float>(0.93 + 0.12 * swell);
        // The cube thins the noise to narrow bright lines: 0.5 becomes 0.125 while 1 stays 1. The
        // factor 0.3 + d makes them over four times as strong at the bottom as at the horizon.
        return c + Colour(0.2f, 0.25f, 0.25f) * static_cast<float>(std::pow(n, 3) * (0.3 + d));
    });
    Ridge beach { 440, 30, 260, 5, false, Colour::Hex(0xF4DFA8), Colour::Hex(0xE0C088), 100, 0.12 };
    auto beachLine = RidgeLine(beach, 85);
    for (int x = 0; x < W; ++x)
        beachLine[static_cast<size_t>(x)] += x * 0.12 - 30;
    {
        // Surf: a white foam line just above the sand.
        QPainter p(&img);
        // The painter lives in its own block so that it is finished before PaintRidge works on the
        // image, as Qt allows one active painter per device. The foam's centre runs 1 to 5 pixels
        // above the outline and the pen is 5 wide, so the beach painted next trims its lower edge
        // to the sand.
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath foam;
        foam.moveTo(0, beachLine[0] - 3);
        for (int x = 0; x < W; x += 4)
            foam.lineTo(x, beachLine[static_cast<size_t>(x)] - 3 - 2 * std::sin(x * 0.1));
        p.setPen(QPen(QColor(255, 255, 255, 200), 5));
        p.drawPath(foam);
    }
    PaintRidge(img, beach, beachLine, 85);
    // Palms leaning over the beach.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One generator serves all three palms in sequence. An extra draw, or a change in their order,
    // alters everything drawn after it, including the later palms.
    Rng rng(86);
    for (const double x : { 90.0, 170.0, 620.0 }) {
        const double base = LineAt(beachLine, x) + 20;
        const double h = rng.Range(250, 330);
        // The sign makes palms in the right half lean left and the others lean right, so all of
        // them bend towards the middle. The root is set 20 pixels below the sand's edge, so the
        // trunk does not appear to stand on the outline itself.
        const double lean = rng.Range(60, 110) * (x > W / 2 ? -1 : 1);
        const QPointF top(x + lean, base - h);
        QPainterPath trunk;
        trunk.moveTo(x - 9, base);
        trunk.quadTo(x - 9 + lean * 0.1, base - h * 0.6, top.x() - 4, top.y());
        trunk.lineTo(top.x() + 4, top.y());
        trunk.quadTo(x + 9 + lean * 0.1, base - h * 0.6, x + 9, base);
        trunk.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Colour::Hex(0x6A4A2A).ToQColor());
        p.drawPath(trunk);
        p.setPen(QPen(Colour::Hex(0x4A3018).ToQColor(), 1.5));
        for (int ring = 1; ring < 24; ++ring) {
            const double t = ring / 24.0;
            // Follows the centre line of the trunk, the quadratic curve midway between its two
            // edges, so the factors 0.1 and 0.6 must match those in the path. At ring 12, t = 0.5
            // gives x + 0.3 * lean and base - 0.55 * h. The rings narrow from about 16 to 8 pixels
            // as the trunk tapers from 18 to 8.
            const double cx = (1 - t) * (1 - t) * x + 2 * (1 - t) * t * (x + lean * 0.1) + t * t * top.x();
            const double cy = (1 - t) * (1 - t) * base + 2 * (1 - t) * t * (base - h * 0.6) + t * t * top.y();
            p.drawLine(QPointF(cx - 8 + 4 * t, cy), QPointF(cx + 8 - 4 * t, cy + 2));
        }
        for (int f = 0; f < 9; ++f) {
            // Fans nine fronds around straight up, which is -Pi / 2 because y grows downwards. The
            // outer ones are turned by 4 * 0.42 = 1.68 radians, slightly past horizontal.
            const double a = -Pi / 2 + (f - 4) * 0.42 + rng.Range(-0.1, 0.1);
            const double len = rng.Range(90, 130);
            // The extra 0.45 * len pulls the tip down while the control point stays high, so the
            // frond arches. For a = 0 and len = 100 the control point is 70 to the side and 10
            // above the crown, and the tip is 120 to the side and 45 below it.
            const QPointF tip(top.x() + std::cos(a) * len * 1.2, top.y() + std::sin(a) * len * 0.5 + len * 0.45);
            const QPointF ctrl(top.x() + std::cos(a) * len * 0.7, top.y() + std::sin(a) * len * 0.7 - 10);
            QPainterPath frond;
            frond.moveTo(top);
            frond.quadTo(ctrl, tip);
            const Colour leaf = Colour::Hex(0x2E7A2A) * static_cast<float>(rng.Range(0.8, 1.2));
            for (int k = 1; k < 16; ++k) {
                const double t = k / 16.0;
                const QPointF on((1 - t) * (1 - t) * top.x() + 2 * (1 - t) * t * ctrl.x() + t * t * tip.x(),
                                 (1 - t) * (1 - t) * top.y() + 2 * (1 - t) * t * ctrl.y() + t * t * tip.y());
                // Leaflets are longest in the middle of the frond, 30 pixels at t = 0.5, and
                // shrink to about 9 at the first and last steps. Both strokes hang downwards from
                // the same point on the curve.
                const double leafLen = 26 * std::sin(t * Pi) + 4;
                p.setPen(QPen(leaf.ToQColor(), 2.2));
                p.drawLine(on, on + QPointF(-std::sin(a) * leafLen * 0.5, leafLen));
                p.drawLine(on, on + QPointF(std::sin(a) * leafLen * 0.5 + 4, leafLen * 0.9));
            }
            p.setPen(QPen((leaf * 0.7f).ToQColor(), 3));
            // Without this the trunk's brown brush would still be set, and drawPath would fill the
            // area under the open curve.
            p.setBrush(Qt::NoBrush);
            p.drawPath(frond);
        }
    }
    return img;
}

QImage GreenFields()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x3A78C0), Colour::Hex(0x88B8E0), Colour::Hex(0xE0F0F8) };
    sky.horizon = 220;
    sky.sun = { 180, 40 };
    sky.glow = Colour::Hex(0xFFF8E0);
    sky.glowStrength = 0.4;
    sky.clouds = 0.55;
    sky.cloudScale = 110;
    sky.stretch = 1.7;
    PaintSky(img, sky, 91);
    Ridge far { 190, 30, 220, 6, false, Colour::Hex(0x7898A8), Colour::Hex(0x6888A0), 60, 0.05, 0, -1,
                Colour::Hex(0xE0F0F8), 0.3 };
    PaintRidge(img, far, RidgeLine(far, 92), 92);
    // Patchwork of fields: each field a slanted band in perspective with its own crop colour.
    const std::vector<Colour> crops { Colour::Hex(0x8CB43C), Colour::Hex(0xD8C050), Colour::Hex(0x5A9A3A),
                                      Colour::Hex(0xB8A048), Colour::Hex(0x6E8E2E), Colour::Hex(0xC87A3A),
                                      Colour::Hex(0x9AC060), Colour::Hex(0x4A7A30) };
    const Noise hills(93);
    const Noise grain(94);
    Transform(img, [&](double x, double y, Colour c) {
        const double ground = 215 + hills.Fbm(x / 260.0, 0.3, 4) * 20;
        if (y < ground)
            return c;
        const double d = (y - ground) / (H - ground); // 0 far .. 1 near
        // The 0.08 keeps the division finite at the horizon. The result runs from 12.5 at d = 0
        // through 1.72 at d = 0.5 to 0.93 at the bottom, so v packs many fields into the far
        // distance and spreads less than one over the lower half.
        const double persp = 1 / (0.08 + d);          // distance along the ground
        const double u = (x - W / 2.0) / (W * 0.5) * persp * 0.5 + hills.Fbm(x / 200.0, y / 80.0, 3) * 0.3;
        const double v = persp * 0.9 + hills.Fbm(x / 300.0, y / 150.0, 3) * 0.6;
        // Floor, not a plain cast, because u is negative left of the centre; truncating would
        // merge the fields on both sides of zero.
        const int fieldU = static_cast<int>(std::floor(u * 1.2 + v * 0.3));
        const int fieldV = static_cast<int>(std::floor(v));
        // Gives each pixel of a field the same number without storing a map. For field (1, 1) the
        // low three bits are 5 ^ 7 = 2, so it takes crops[2], and the even value makes its rows
        // follow fv. The products are formed as int, so fieldU must stay within 29 and fieldV
        // within 110 of zero to avoid overflow.
        const unsigned hash = static_cast<unsigned>(fieldU * 73856093) ^ static_cast<unsigned>(fieldV * 19349663);
        Colour crop = crops[hash % crops.size()];
        // Rows of the crop, and hedges between the fields.
        const double fu = u * 1.2 + v * 0.3 - fieldU, fv = v - fieldV;
        const double rows = 0.5 + 0.5 * std::sin((hash & 1 ? fu : fv) * 40);
        crop = crop * static_cast<float>(0.9 + 0.12 * rows * d + 0.08 * grain.Fbm(x / 8.0, y / 8.0, 2));
        // Distance to the nearest side of the field, in field units. The hedge is pure dark green
        // on the border, reaches an even mix at hedgeWidth and then stops, which leaves a visible
        // edge against the crop.
        const double hedge = std::min({ fu, 1 - fu, fv, 1 - fv });
        const double hedgeWidth = 0.025 + 0.02 * (1 - d);
        if (hedge < hedgeWidth)
            crop = Mix(Colour::Hex(0x2E4A22), crop, hedge / hedgeWidth * 0.5);
        // Haze goes on last so that it also covers the hedges. It is strongest at the horizon, at
        // 0.35, and gone from d = 0.5 on.
        crop = Mix(crop, Colour::Hex(0xD8E8F0), 0.35 * (1 - SmoothStep(0, 0.5, d)));
        return crop;
    });
    std::vector<double> treeLine(W);
    for (int x = 0; x < W; ++x)
        treeLine[static_cast<size_t>(x)] = 330 + 40 * std::sin(x / 140.0);
    PaintRoundTrees(img, treeLine, 60, 22, 40, { Colour::Hex(0x2E6A2A), Colour::Hex(0x3E7A30), Colour::Hex(0x4A6A24) }, 95);
    std::vector<double> nearLine(W);
    for (int x = 0; x < W; ++x)
        nearLine[static_cast<size_t>(x)] = 520 + 20 * std::sin(x / 90.0 + 1);
    PaintRoundTrees(img, nearLine, 260, 110, 150, { Colour::Hex(0x2A5A22), Colour::Hex(0x3A6E2A) }, 96);
    PaintGrass(img, 480, 1400, Colour::Hex(0x5A8A30), 97);
    return img;
}

QImage MoonlitLake()
{
    QImage img = NewPicture();
    Sky sky;
    sky.gradient = { Colour::Hex(0x050A20), Colour::Hex(0x142450), Colour::Hex(0x2E4A80) };
    sky.horizon = 300;
    sky.sun = { 520, 110 };
    sky.sunRadius = 30;
    sky.sunColour = Colour::Hex(0xF4F0DC);
    sky.moon = true;
    sky.glow = Colour::Hex(0x8098C8);
    sky.glowStrength = 0.5;
    sky.glowSize = 130;
    sky.clouds = 0.3;
    sky.cloudScale = 110;
    sky.stretch = 4;
    sky.cloudLight = Colour::Hex(0x8890B0);
    sky.cloudShade = Colour::Hex(0x1A2040);
    sky.stars = 0.9;
    PaintSky(img, sky, 101);
    Ridge peaks { 245, 80, 200, 7, true, Colour::Hex(0x2A3458), Colour::Hex(0x1E2848), 100, 0.05, 0.35, 215,
                  Colour::Hex(0x3A5080), 0.2 };
    PaintRidge(img, peaks, RidgeLine(peaks, 102), 102);
    Ridge shore { 318, 12, 140, 5, false, Colour::Hex(0x0C1420), Colour::Hex(0x080C18), 30, 0.1 };
    const auto shoreLine = RidgeLine(shore, 103);
    PaintRidge(img, shore, shoreLine, 103);
    PaintPines(img, shoreLine, 8, 14, 36, Colour::Hex(0x0E1826), 104);
    // The 520 repeats the x of sky.sun, here the moon, and has to change with it. The peaks, shore
    // and small pines are already painted and can be mirrored; the rocks and tall pines below come
    // later and stay in front of the lake.
    PaintWater(img, { 322, Colour::Hex(0x0A1430), 0.3, 3, 0.7, 520, Colour::Hex(0xE8E8D0) }, 105);
    Ridge rocks { 500, 30, 120, 5, true, Colour::Hex(0x1A2030), Colour::Hex(0x0A0E18), 40, 0.2, 0.4 };
    const auto rockLine = RidgeLine(rocks, 106);
    PaintRidge(img, rocks, rockLine, 106);
    PaintPines(img, rockLine, 180, 150, 260, Colour::Hex(0x0A121C), 107);
    return img;
}

} // namespace

// The entries hold the painter functions themselves, so nothing is painted when the theme is
// built. A new scene needs an entry here, because the functions above are local to this file and
// cannot be reached by name from elsewhere.
Theme LandscapeTheme()
{
    return { "landscapes", "Пейзажи",
             {
                 { "lake_dawn", MountainLakeDawn },
                 { "sea_sunset", SeaSunset },
                 { "alpine_summer", AlpineSummer },
                 { "autumn_valley", AutumnValley },
                 { "winter_forest", WinterForest },
                 { "desert_dunes", DesertDunes },
                 { "misty_ranges", MistyRanges },
                 { "tropical_bay", TropicalBay },
                 { "green_fields", GreenFields },
                 { "moonlit_lake", MoonlitLake },
             } };
}
