#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/GraphicControl.h"

#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>

class TPuzzleGrid;

// Cursor ids the pieces use.
inline constexpr int crHandPiece = 101;
inline constexpr int crDragPiece = 100;

// Copy modes for tabs and sockets; the outline takes them without exchange (m = 0):
// tabs add their petal, sockets cut theirs.
inline constexpr std::array<Rop, 2> PetalCopyModes = {SRCCOPY, NOTSRCCOPY};

// One puzzle piece: a windowless control on the board or in the box, CellSize + 2 * PetalSize
// square. Its core (the cell it stands for) lies at (PetalSize, PetalSize); tabs stick out into
// the margin, sockets are cut into the core. Created and released by the puzzle list, which it
// is given when made; it measures itself by that puzzle and reports its moves to it.
class TPiece : public TGraphicControl {
    Q_OBJECT
public:
    explicit TPiece(TPuzzleGrid& puzzle, QObject* owner = nullptr);
    ~TPiece() override;

    // Home cell along an axis: FRow for 0, FCol for any other.
    int GridIndex(int axis) const { return axis == 0 ? FRow : FCol; }
    // The petal id on a side (0 top, 1 right, 2 bottom, 3 left); 0 for any other side.
    int SidePetal(std::uint8_t side) const;

    // The calls marked "May complete the puzzle" check, when the piece lies on the board, whether
    // every piece is home (TPuzzleGrid::CheckSolved). If so, the completion handler may free every
    // piece, this one included, and the silent abort is raised: the caller must not touch this or
    // any other piece after such a call.

    // May complete the puzzle.
    void Turn(bool clockwise);
    // Turns the piece to an orientation (0..3), moving its petal ids with it.
    // May complete the puzzle.
    void SetOrientation(std::uint8_t orientation);

    // The outline into FMask (black inside) and FMaskInverse (white inside), until FreeMasks.
    // BuildMask and BuildImage are defined in engine/PieceRenderer.cpp, with the rest of the
    // drawing of pieces.
    void BuildMask();
    void FreeMasks();
    // FImage from the picture, the home cell, the petal ids and the orientation, in one pass; it
    // needs no masks. Does nothing without a picture.
    void BuildImage();
    void FreeImage();
    void Paint(QPainter& canvas) override;
    void PaintArea(QPainter& painter, const QRect& area) override;

    // Placement. Each may complete the puzzle, except RandomPosition and IsInPlace.
    QPoint AdjustPosition(QPoint p);
    void MoveTo(QPoint p);
    void MoveBy(QPoint d);
    QPoint RandomPosition() const;
    // A random place on `panel`, which need not be the piece's own.
    QPoint RandomPosition(const TWinControl& panel) const;
    bool IsInPlace() const;
    void SetParent(TWinControl* parent) override;
    void PieceDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    void PieceDragDrop(TObject* sender, TObject* source, int x, int y);

    // Mouse input. A message may move or turn the piece: it may complete the puzzle.
    bool InCore(QPoint p) const;
    TPiece* PieceBelow(QPoint screen) const;
    void DrawDragFrame(QPoint p);
    void WndProc(TMouseMessage& message) override;

    bool FDragging = false;
    bool FSkipMouseDown = false;
    QPoint FGrabPoint;
    // The one image a piece keeps, ready to paint: the picture inside the outline, turned; the
    // raised edge lines just outside it (black below and right, white above and left); transparent
    // black elsewhere. Made at the puzzle's image ratio (TPuzzleGrid::FImageRatio): on a screen of
    // high density it holds device pixels and carries that ratio, while the outline, its lines and
    // the piece's size stay in logical pixels.
    TBitmap FImage;
    TBitmap FMask;        // black inside the outline; holds pixels only during a build or paint
    TBitmap FMaskInverse; // white inside the outline; likewise
    const TBitmap* FPicture = nullptr;
    int FRow = 0;
    int FCol = 0;
    int FPetalLeft = 0;
    int FPetalTop = 0;
    int FPetalRight = 0;
    int FPetalBottom = 0;
    std::uint8_t FOrientation = 0;
    TPuzzleGrid& FPuzzle;
    TWinControl* FBoard = nullptr;
    TWinControl* FBox = nullptr;
    QPoint FFramePos;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    void WMLButtonDblClk(TMouseMessage& message) override;
    void WMRButtonDblClk(TMouseMessage& message) override;
};
