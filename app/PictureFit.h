#pragma once

#include <QSize>

// How a picture takes its place on the board: stretched up to whole cells. A picture whose cells
// would not fit the board is first scaled down, aspect kept, by the largest factor for which its
// cells fit; otherwise most of its pieces could never be laid.
struct TPictureFit {
    QSize Fitted;        // the game picture: whole cells
    bool Scaled = false; // the picture was scaled down to fit
    QSize Device;        // the game picture in device pixels, as sharp as the screen shows it
};

// The room the grid may take on a board of the given client size: inside the board's 1-pixel
// bevel and the 1-pixel sunken frame drawn round the grid.
QSize BoardRoom(QSize board);

// The smallest whole number of cells of side `cell` that holds `picture`, first scaled down when
// those cells would not fit `room`. A room smaller than one cell counts as one cell. The picture
// takes as many device pixels as `deviceScale` (the screen's device pixel ratio) gives those cells.
TPictureFit FitPicture(QSize picture, int cell, QSize room, qreal deviceScale = 1);

// A logical size in device pixels at a device pixel ratio.
QSize DeviceSize(QSize logical, qreal deviceScale);
