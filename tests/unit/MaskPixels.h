#pragma once
// Whether a pixel of a mask is black: its colour bits clear, whatever its alpha.
#include "toolkit/Bitmap.h"

inline bool Black(const TBitmap& b, int x, int y)
{
    return (b.Pixel(x, y) & 0x00FFFFFFu) == 0;
}
