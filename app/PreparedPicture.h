#pragma once

#include "toolkit/Bitmap.h"

// A picture read and fitted, not yet shown: nothing of the game has changed for it.
struct TPreparedPicture {
    TBitmap Loaded;
    TBitmap Fitted;
    bool Scaled = false;
};
