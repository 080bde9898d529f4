#pragma once

#include <QColor>

// The program's teal family and the colours of its texts and highlights: every window, control
// and picture drawn by code takes them from here.
inline const QColor clTeal(0, 128, 128);      // form background
inline const QColor clArea(0, 120, 120);      // header, main area, hint bar, pages, board, lists
inline const QColor clSysArea(0, 126, 126);   // behind the minimise and close buttons
inline const QColor clTitle(0, 102, 102);     // title panel
inline const QColor clBar(0, 96, 96);         // command bar, box, caption strips
inline const QColor clHighlight(0, 144, 144); // highlighted list cells
inline const QColor clShadow(0, 64, 64);     // shaded edge of the board, shadow of the title
inline const QColor clAqua(0, 255, 255);      // frame of a highlighted cell
inline const QColor clYellow(255, 255, 0);    // captions, hints, plain list text
inline const QColor clWhite(255, 255, 255);   // highlighted list text
