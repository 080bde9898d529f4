#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/BmpDecoder.h"
#include "toolkit/Errors.h"

#include <QString>

// Pictures from outside the program, in every format the game opens (see PictureReader.h): BMP
// by our own reader (BmpDecoder.h), the others recognised by their content.

// Reads a whole picture, upright, as a colour bitmap. A BMP is checked against its own header
// before it is decoded: a file cut short, pixel data said to lie past its end or a size beyond
// the limits is refused, so no picture ever shows memory that the file did not fill.
// Throws Exception with a message for the player when the file cannot be read, is no picture,
// is damaged or too large.
TBitmap LoadPictureFile(const QString& path);
