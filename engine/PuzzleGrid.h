#pragma once

#include "toolkit/Events.h"

#include <QPoint>
#include <QString>

class TWinControl;

// The part of the puzzle its pieces see: the sizes of a cell and of a petal at the current level,
// the board and the box the pieces lie on, where the grid lies on the board and the hint a piece
// shows; and what a piece reports: each move or turn (Changed), each placement on the board
// (CheckSolved). TPuzzleList is the puzzle; a piece is given it when made and knows it through
// this part alone, so a piece does not depend on the list that makes and holds it.
class TPuzzleGrid : public TObject {
public:
    // Measured by the petal shapes of the current level.
    int CellSize() const;
    int PetalSize() const;

    // Reports completion once: may free every piece and then raises the silent abort.
    // Nothing may touch a piece after calling it.
    virtual void CheckSolved() = 0;

    // Raised whenever a piece has moved or turned (which every cut, spill and shuffle does).
    // It comes on the path of a drag: a handler must stay cheap.
    TNotifyEvent FOnChange;
    void Changed()
    {
        if (FOnChange)
            FOnChange(this);
    }

    TWinControl* FBoard = nullptr;
    TWinControl* FBox = nullptr;
    QPoint FOrigin;
    QString FPieceHint;
    // The device pixel ratio the pieces' images are made at: that of the picture's sharper copy
    // (TBitmap::Device) when it has one and the images fit in memory at it, else 1. Sizes,
    // outlines and places stay in logical pixels whatever it is.
    qreal FImageRatio = 1;
};
