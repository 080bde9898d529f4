#pragma once

#include "toolkit/Bitmap.h"

// The default glyphs of an image button: 32 x 32 pictures of a round bevelled face with a lamp,
// on the default transparent colour (clOlive). Resources.cpp registers them as the resources
// "DISABLED", "RELEASED", "MOUSEOVER", "PRESSED" and "CHECKED".
inline constexpr int DefaultGlyphSize = 32;

// The default glyph of one state (see TGlyphState).
TBitmap DefaultGlyph(int state);
