#pragma once

#include <QIcon>
#include <QImage>

// The artwork of the window's header and task-bar entry, drawn by our own code.

inline constexpr int TitlePictureWidth = 258;
inline constexpr int TitlePictureHeight = 32;

// The word "Qarvelo" in yellow on the title panel's dark teal, 258 x 32, true colour.
QImage TitlePicture();

// A teal jigsaw piece with a yellow rim, 64 x 64 and 32 x 32.
QIcon ApplicationIcon();

// One size of the icon's piece, on a transparent background.
QImage ApplicationIconImage(int size);
