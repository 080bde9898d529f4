#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

// The pictures of pieces: TPiece::BuildImage and TPiece::BuildMask are defined in
// engine/PieceRenderer.cpp. Making a piece's image is the one hot path of a cut (thousands of
// pieces at once), so its vector code, its prefetching and the images it recycles all stay behind
// BuildImage; the calls below only feed its pool of spare images.

// The image of a piece that has left the game: its pixels go to the images made next, so that a
// new game reuses the blocks the last one held.
void KeepSpareImage(QImage&& image);
// Keeps no more spare images than a cut of `count` pieces takes, and only those of `size`.
void TrimSpareImages(std::size_t count, QSize size);
