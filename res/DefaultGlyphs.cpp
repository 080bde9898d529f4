#include "res/DefaultGlyphs.h"

#include "res/GlyphState.h"
#include "res/Palette.h"

#include <cmath>

namespace {

// A sixteen-colour look: every pixel is black (the outline), white or grey (the bevel and the
// lamp's socket), silver (the face) or a lamp's red; nothing is blended with the background, so no
// fringe of the transparent colour shows around the face.
struct TFaceLook {
    bool sunken;
    bool lamp;    // false: an empty ring instead
    QColor lampColour;
};

constexpr TFaceLook kLooks[GlyphStateCount] = {
    {false, false, QColor()}, // disabled
    {false, true, clMaroon},  // released
    {false, true, clRed},     // mouse over
    {true, true, clRed},      // pressed
    {true, true, clMaroon},   // checked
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
    TBitmap glyph = TBitmap::Colour(DefaultGlyphSize, DefaultGlyphSize, clOlive.rgb());
    const double centre = (DefaultGlyphSize - 1) / 2.0;
    // A sunken face shows its lamp one pixel down and right, as if pushed in.
    const double lampCentre = centre + (look.sunken ? 1.0 : 0.0);
    const QColor& upperLeft = look.sunken ? clGray : clWhite;
    const QColor& lowerRight = look.sunken ? clWhite : clGray;
    for (int y = 0; y < DefaultGlyphSize; ++y) {
        for (int x = 0; x < DefaultGlyphSize; ++x) {
            const double dx = x - centre, dy = y - centre;
            const double d = std::hypot(dx, dy);
            const double lx = x - lampCentre, ly = y - lampCentre;
            const double ld = std::hypot(lx, ly);
            QColor c;
            if (d > kOuterRadius)
                continue;
            if (d > kFaceRadius)
                c = clBlack;
            else if (d > kBevelInner)
                c = dx + dy < 0 ? upperLeft : lowerRight;
            else if (ld <= kLampRadius)
                c = look.lamp ? look.lampColour : clSilver;
            else if (ld <= kLampRing)
                // The lamp sits in a socket: dark edge above and left, light below and right.
                c = look.lamp ? (lx + ly < 0 ? clGray : clWhite) : clGray;
            else
                c = clSilver;
            glyph.SetPixel(x, y, c.rgb());
        }
    }
    return glyph;
}
