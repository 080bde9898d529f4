#pragma once

#include "res/HotKeys.h"
#include "toolkit/Bitmap.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <span>

// The main window's buttons: where each sits in its panel, and its stored glyphs, five pictures
// per button (see TGlyphState), each covering the button's whole glyph rectangle, so no pixel has
// the button's transparent colour. The window is laid out and the glyphs are drawn from the one
// table below; the glyphs are drawn on first use and cached.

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
    QRect bounds;         // its place and size in its panel
    int glyphTrim;        // how much lower its glyphs are than the button (the exit button's, 2 px)
    TArtPicture picture;
    const char* label;    // UTF-8; "\n" forces a line break; used with TArtPicture::Label
    THotKey key;          // hot key printed under the label, and named in the button's hint
    bool toggle;          // check boxes and radio buttons: an indicator lamp, lit when checked
    QColor transparent;

    QSize Glyph() const { return bounds.size() - QSize(0, glyphTrim); }
};

// Every button of the main window, in layout order.
std::span<const TButtonArtEntry> ButtonArtTable();

// The place and size of one button in its panel; throws Exception for a name not in the table.
QRect ButtonBounds(const QString& buttonName);

// The glyph of one button in one state; throws Exception for a name not in the table. At a device
// pixel ratio above 1 it carries a sharper copy drawn for that ratio (TBitmap::Device).
TBitmap ButtonGlyph(const QString& buttonName, int state, qreal ratio = 1);

// Whether the table has stored glyphs for a button of that name.
bool HasButtonArt(const QString& buttonName);

// The transparent colour of a button's glyphs; throws Exception for a name not in the table.
QColor ButtonTransparentColor(const QString& buttonName);

// The hot key a button's glyph shows (THotKey::None for most); throws Exception for a name not
// in the table.
THotKey ButtonHotKey(const QString& buttonName);
