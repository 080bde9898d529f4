#pragma once

// The five pictures of an image button, by the state they show.
enum TGlyphState : int {
    gsDisabled = 0,
    gsReleased = 1,
    gsMouseOver = 2,
    gsPressed = 3,
    gsChecked = 4,
};
inline constexpr int GlyphStateCount = 5;

// The names of the default glyph resources, in state order.
inline constexpr const char* GlyphResNames[GlyphStateCount] = {
    "DISABLED", "RELEASED", "MOUSEOVER", "PRESSED", "CHECKED",
};
