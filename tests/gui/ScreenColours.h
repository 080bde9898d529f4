#pragma once
// The game's colours as the tests expect to find them on screen, named after the palette's. They
// are written out here rather than taken from the palette, so that a changed colour fails a test.
#include <QRgb>

inline constexpr QRgb kArea = qRgb(0, 120, 120);      // clArea
inline constexpr QRgb kFill = qRgb(0, 96, 96);        // clBar: the grid area, the box
inline constexpr QRgb kHighlight = qRgb(0, 144, 144); // clHighlight
inline constexpr QRgb kDark = qRgb(0, 64, 64);        // clShadow
inline constexpr QRgb kLight = qRgb(0, 160, 160);     // clLightEdge
inline constexpr QRgb kAqua = qRgb(0, 255, 255);
inline constexpr QRgb kYellow = qRgb(255, 255, 0);
inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kBlack = qRgb(0, 0, 0);
