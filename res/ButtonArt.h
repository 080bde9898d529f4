#pragma once

#include "toolkit/Bitmap.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <span>

// The stored glyphs of the main window's buttons: five pictures per button (see TGlyphState),
// each covering the button's whole glyph rectangle, so no pixel has the button's transparent
// colour. All are drawn by one generator from the table below, on first use, and cached.

enum class TArtPicture {
    Label,        // the command's label, with its hot key in small print under it
    Minimize,
    Close,
    Info,
    Home,
    Up,
    Down,
    End,
    LevelLow,
    LevelNormal,
    LevelHigh,
};

struct TButtonArtEntry {
    const char* name;     // the button's name in the main window
    QSize button;         // the button's size in the window layout
    QSize glyph;          // the size of its glyphs (the exit button's are 2 px lower than it)
    TArtPicture picture;
    const char* label;    // UTF-8; "\n" forces a line break; used with TArtPicture::Label
    const char* key;      // hot key printed under the label, or ""
    bool toggle;          // check boxes and radio buttons: an indicator lamp, lit when checked
    QRgb transparent;
};

// Every button of the main window, in layout order.
std::span<const TButtonArtEntry> ButtonArtTable();

// The glyph of one button in one state; throws Exception for a name not in the table.
TBitmap ButtonGlyph(const QString& buttonName, int state);

// The transparent colour of a button's glyphs; throws Exception for a name not in the table.
QColor ButtonTransparentColor(const QString& buttonName);
