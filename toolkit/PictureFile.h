#pragma once

#include "toolkit/Bitmap.h"

#include <QString>

// The largest picture the game opens: each side and the pixel count together.
inline constexpr int MaxPictureSide = 16384;
inline constexpr qint64 MaxPicturePixels = 64LL * 1024 * 1024;

// Reads a picture file as a colour bitmap: Windows BMP in its common forms, and PNG or JPEG.
// A BMP is checked against its own header before it is decoded, so a truncated file or one
// whose pixels lie past its end is refused instead of showing garbage. Failures throw Exception
// with a message for the player.
TBitmap LoadPictureFile(const QString& path);
