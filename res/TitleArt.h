#pragma once

#include <QIcon>
#include <QImage>

// The artwork of the window's header and task-bar entry, drawn by our own code.

inline constexpr int TitlePictureWidth = 258;
inline constexpr int TitlePictureHeight = 32;

// The word "Qarvelo" in yellow on the title panel's dark teal, 258 x 32, true colour; drawn with
// the pixels of a device pixel ratio (its QImage carries the ratio) for a screen of high density.
QImage TitlePicture(qreal ratio = 1);

// A teal jigsaw piece with a yellow rim, 128 x 128, 64 x 64 and 32 x 32.
QIcon ApplicationIcon();

// One size of the icon's piece, on a transparent background.
QImage ApplicationIconImage(int size);
