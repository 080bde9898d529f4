#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

class TBitmap;
class TPiece;

// The pictures of pieces. Making a piece's image is the one hot path of a cut (thousands of
// pieces at once), so its vector code, its prefetching and the images it recycles all stay
// behind these calls.

// The piece's image (TPiece::FImage) from its picture, home cell, petal ids and orientation, in
// one pass. Does nothing without a picture; raises the silent abort for an orientation above 3.
void RenderPieceImage(TPiece& piece);

// The piece's outline into `mask`, a monochrome bitmap made CellSize + 2 * PetalSize square:
// black inside, white outside. Drawn plainly from the petal shapes, as a piece without a picture
// shows it.
void DrawPieceOutline(const TPiece& piece, TBitmap& mask);

// The image of a piece that has left the game: its pixels go to the images made next, so that a
// new game reuses the blocks the last one held.
void KeepSpareImage(QImage&& image);
// Keeps no more spare images than a cut of `count` pieces takes, and only those of `size`.
void TrimSpareImages(std::size_t count, QSize size);
