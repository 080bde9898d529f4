#include "res/DefaultGlyphs.h"

#include "res/GlyphState.h"

#include <cmath>

namespace {

// A sixteen-colour look: every pixel is one of these, nothing is blended with the background,
// so no fringe of the transparent colour shows around the face.
constexpr QRgb kOutline = qRgb(0, 0, 0);
constexpr QRgb kLight = qRgb(255, 255, 255);
constexpr QRgb kShadow = qRgb(128, 128, 128);
constexpr QRgb kFace = qRgb(192, 192, 192);
constexpr QRgb kDarkRed = qRgb(128, 0, 0);
constexpr QRgb kBrightRed = qRgb(255, 0, 0);

struct TFaceLook {
    bool sunken;
    bool lamp;    // false: an empty ring instead
    QRgb lampColour;
};

constexpr TFaceLook kLooks[GlyphStateCount] = {
    {false, false, 0},          // disabled
    {false, true, kDarkRed},    // released
    {false, true, kBrightRed},  // mouse over
    {true, true, kBrightRed},   // pressed
    {true, true, kDarkRed},     // checked
};

// Radii from the centre of the square, in pixels.
constexpr double kOuterRadius = 14.0;
constexpr double kFaceRadius = 13.0;
constexpr double kBevelInner = 11.0;
constexpr double kLampRadius = 5.0;
constexpr double kLampRing = 6.3;

} // namespace

TBitmap DefaultGlyph(int state)
{
    const TFaceLook& look = kLooks[state];
    TBitmap glyph = TBitmap::Colour(DefaultGlyphSize, DefaultGlyphSize, DefaultGlyphBackground);
    const double centre = (DefaultGlyphSize - 1) / 2.0;
    // A sunken face shows its lamp one pixel down and right, as if pushed in.
    const double lampCentre = centre + (look.sunken ? 1.0 : 0.0);
    const QRgb upperLeft = look.sunken ? kShadow : kLight;
    const QRgb lowerRight = look.sunken ? kLight : kShadow;
    for (int y = 0; y < DefaultGlyphSize; ++y) {
        for (int x = 0; x < DefaultGlyphSize; ++x) {
            const double dx = x - centre, dy = y - centre;
            const double d = std::hypot(dx, dy);
            const double lx = x - lampCentre, ly = y - lampCentre;
            const double ld = std::hypot(lx, ly);
            QRgb c;
            if (d > kOuterRadius)
                continue;
            if (d > kFaceRadius)
                c = kOutline;
            else if (d > kBevelInner)
                c = dx + dy < 0 ? upperLeft : lowerRight;
            else if (ld <= kLampRadius)
                c = look.lamp ? look.lampColour : kFace;
            else if (ld <= kLampRing)
                // The lamp sits in a socket: dark edge above and left, light below and right.
                c = look.lamp ? (lx + ly < 0 ? kShadow : kLight) : kShadow;
            else
                c = kFace;
            glyph.SetPixel(x, y, c);
        }
    }
    return glyph;
}
