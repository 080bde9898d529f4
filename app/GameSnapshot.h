#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/IniFile.h"

// A game as the autosave writes it (the saved game and the autosave's own keys), kept in memory
// with its picture as loaded and as fitted to the board: what Ctrl+Z brings back, exactly, even
// when the picture's file has changed or gone since.
struct TGameSnapshot {
    TIniFile Game;
    TBitmap Loaded;
    TBitmap Fitted;
    bool Scaled = false;
};
