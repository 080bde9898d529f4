#pragma once

#include "toolkit/Bitmap.h"

#include <QString>

#include <functional>

// The program's named bitmap resources: name -> a factory that draws or decodes the bitmap.
// A resource is made on its first lookup and kept for the life of the program; lookups hand out
// copies (the pixels are shared until one side writes). Names are matched without regard to case.
//
// Built-in resources (the five default button glyphs, see GlyphState.h) are registered when the
// table is first used, by RegisterBuiltIns at the top of Resources.cpp; another module may also
// add its bitmaps at start-up with RegisterBitmapResource.
using TBitmapFactory = std::function<TBitmap()>;

// Adds a resource or replaces one of the same name (the replacement is made on its next lookup).
void RegisterBitmapResource(const QString& name, TBitmapFactory factory);

bool BitmapResourceExists(const QString& name);

// The named bitmap; throws Exception("Resource <name> not found") for a name nobody registered.
TBitmap LoadBitmapResource(const QString& name);
