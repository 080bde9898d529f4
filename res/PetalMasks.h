#pragma once

#include "toolkit/Bitmap.h"

#include <QString>

#include <vector>

// The petal masks that travel with the program, by name ("HIGH1" ... "LOW5"): square monochrome
// bitmaps whose black pixels are the petal body. Gives false for a name that does not exist.
bool FindPetalMask(const QString& name, TBitmap& mask);

// The text rows of a mask ('X' black, '.' white), empty for an unknown name.
std::vector<const char*> PetalMaskRows(const QString& name);
