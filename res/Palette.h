#pragma once

#include "res/GlyphState.h"
#include "toolkit/Colours.h"

#include <QColor>

// The game's colours, each named once: every window, control and picture the game draws takes
// them from here (black, grey, silver and white are the toolkit's own, toolkit/Colours.h). Most
// are shades of one teal, equal in green and blue.

// The window.
inline constexpr QColor clTeal(0, 128, 128);      // form background, the hint window's frame
inline constexpr QColor clArea(0, 120, 120);      // header, main area, hint bar, pages, board, lists
inline constexpr QColor clSysArea(0, 126, 126);   // behind the minimise and close buttons
inline constexpr QColor clTitle(0, 102, 102);     // title panel
inline constexpr QColor clBar(0, 96, 96);         // command bar, box, caption strips, the grid area
inline constexpr QColor clHighlight(0, 144, 144); // highlighted list cells; the title's rules, lighter
inline constexpr QColor clShadow(0, 64, 64);      // shaded edge of the board, shadow of a raised title
inline constexpr QColor clLightEdge(0, 160, 160); // lit edge of the board and of the marks
inline constexpr QColor clAqua(0, 255, 255);      // frame of a highlighted cell and of the focused button
inline constexpr QColor clYellow(255, 255, 0);    // captions, hints, plain list text, button labels

// Lettering and the icon.
inline constexpr QColor clDeepTeal(0, 56, 56);       // shadow under the title and a button's label
inline constexpr QColor clLetterLight(0, 208, 208);  // lit edge of the About box's raised title
inline constexpr QColor clPaleYellow(255, 255, 160); // top of the title's gold, a lit button's key
inline constexpr QColor clCream(255, 255, 150);      // a pressed button's label, the glint of a lit lamp
inline constexpr QColor clAmber(255, 176, 0);        // foot of the title's gold
inline constexpr QColor clBronze(120, 80, 0);        // outline of the title's letters
inline constexpr QColor clBrightTeal(0, 170, 170);   // lit corner of the icon's piece

// The setup page's clip: the tray the pieces fall into (clBar) and the pieces' outlines.
inline constexpr QColor clTrayDeep(0, 78, 78);  // the tray's sunken floor
inline constexpr QColor clPieceLine(0, 48, 48); // a piece's outline

// Transparent colours of glyphs, never shown: command buttons, and the default glyphs (also an
// image button's until it is given another).
inline constexpr QColor clGreen(0, 128, 0);
inline constexpr QColor clOlive(128, 128, 0);

// The default glyphs' lamps.
inline constexpr QColor clMaroon(128, 0, 0);
inline constexpr QColor clRed(255, 0, 0);

// The buttons' own artwork: outline, bevels, the keys printed under labels, and the lamp of a
// check box or radio button.
inline constexpr QColor clButtonOutline(0, 40, 40); // also the lamp's socket
inline constexpr QColor clBevelLight(110, 210, 210);
inline constexpr QColor clBevelInnerLight(40, 168, 168);
inline constexpr QColor clBevelDark(0, 48, 48);
inline constexpr QColor clBevelInnerDark(0, 66, 66);
inline constexpr QColor clKeyInk(190, 230, 230);
inline constexpr QColor clLampLit(255, 190, 0);
inline constexpr QColor clLampOff(0, 80, 80);
inline constexpr QColor clLampDisabled(70, 92, 92);

// How an image button of the window is coloured in each state (TGlyphState). The face runs from
// `faceTop` to `faceBottom`; the bevel is two pixels deep, its light edges at the top and left of a
// raised button and at the bottom and right of a sunken one.
struct TButtonColours {
    QColor faceTop, faceBottom;
    QColor bevelOuterLight, bevelInnerLight, bevelOuterDark, bevelInnerDark;
    QColor ink, inkShadow, keyInk;
};

// clang-format off
inline constexpr TButtonColours ButtonColours[GlyphStateCount] = {
    // disabled: grey-teal and dim, the label etched
    {QColor(84, 110, 110), QColor(72, 98, 98),
     QColor(140, 164, 164), QColor(110, 136, 136), QColor(40, 60, 60), QColor(56, 78, 78),
     QColor(44, 64, 64), QColor(150, 174, 174), QColor(52, 76, 76)},
    // released: raised teal, yellow label
    {QColor(0, 138, 138), QColor(0, 106, 106),
     clBevelLight, clBevelInnerLight, clBevelDark, QColor(0, 76, 76),
     clYellow, clDeepTeal, clKeyInk},
    // mouse over: raised and lit, white label
    {QColor(20, 176, 176), QColor(0, 136, 136),
     QColor(170, 240, 240), QColor(80, 210, 210), clBevelDark, QColor(0, 90, 90),
     clWhite, clShadow, clPaleYellow},
    // pressed: sunken and darker
    {QColor(0, 92, 92), QColor(0, 112, 112),
     clBevelLight, clBevelInnerLight, clButtonOutline, clBevelInnerDark,
     clCream, QColor(0, 44, 44), clKeyInk},
    // checked: sunken, a lighter face
    {QColor(0, 118, 118), QColor(0, 140, 140),
     clBevelLight, clBevelInnerLight, clButtonOutline, clBevelInnerDark,
     clYellow, clDeepTeal, clKeyInk},
};
// clang-format on
