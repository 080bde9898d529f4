// The board of the "Game" page: its backdrop and marks, re-centring, and drops on its free area.
#include "app/FormMain.h"

#include "controls/GraphButton.h"
#include "engine/PuzzleList.h"
#include "res/Palette.h"
#include "toolkit/Image.h"
#include "toolkit/PaintBox.h"
#include "toolkit/Panel.h"

#include <QPainter>

namespace {

// "Фон": the picture at about a quarter of its strength over the backdrop.
constexpr double kFaintPictureOpacity = 0.25;

// A mark is a ring of eight pixels around a grid corner, lit from the upper left. Offsets are
// from the top-left of the 4 x 4 square centred on the corner.
constexpr QPoint kRingLight[] = {{1, 0}, {2, 0}, {0, 1}, {0, 2}};
constexpr QPoint kRingDark[] = {{3, 1}, {3, 2}, {1, 3}, {2, 3}};

void Dot(QPainter& canvas, int x, int y, const QColor& colour)
{
    canvas.fillRect(QRect(x, y, 1, 1), colour);
}

void Line(QPainter& canvas, QPoint from, QPoint to, const QColor& colour)
{
    // Includes its first pixel, excludes its last, as lines on the board always have.
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from; p != to; p += step)
        Dot(canvas, p.x(), p.y(), colour);
}

// The picture the board shows when solved, drawn faintly over the grid area from `at`.
void DrawFaintPicture(QPainter& canvas, QPoint at, QSize grid, const TBitmap& picture)
{
    canvas.save();
    canvas.setOpacity(kFaintPictureOpacity);
    canvas.drawImage(at, picture.Image(), QRect(QPoint(0, 0), grid));
    canvas.restore();
}

} // namespace

void TFormMain::PaintBoxGridsPaint(TObject*, QPainter& canvas)
{
    const int rows = PuzzleList->FRowCount;
    const int cols = PuzzleList->FColCount;
    if (rows <= 0 || cols <= 0)
        return;
    const int c = PuzzleList->CellSize();
    const QPoint o = PuzzleList->FOrigin;
    // The grid area, in the paint box's coordinates (one pixel inside the board's bevel).
    const int left = o.x() - 1, top = o.y() - 1, right = left + c * cols, bottom = top + c * rows;
    canvas.fillRect(QRect(left, top, right - left, bottom - top), clBar);
    if (GraphButtonFaintPicture->Checked())
        DrawFaintPicture(canvas, QPoint(left, top), QSize(right - left, bottom - top), ImageGame->Picture());
    QPoint pen(left - 1, bottom);
    for (QPoint to : {QPoint(left - 1, top - 1), QPoint(right, top - 1)}) {
        Line(canvas, pen, to, clShadow);
        pen = to;
    }
    for (QPoint to : {QPoint(right, bottom), QPoint(left, bottom)}) {
        Line(canvas, pen, to, clLightEdge);
        pen = to;
    }
    if (!GraphButtonGridbubbles->Checked())
        return;
    for (int i = 1; i < rows; ++i)
        for (int j = 1; j < cols; ++j) {
            const QPoint b(o.x() + j * c - 3, o.y() + i * c - 3);
            for (QPoint p : kRingLight)
                Dot(canvas, b.x() + p.x(), b.y() + p.y(), clLightEdge);
            for (QPoint p : kRingDark)
                Dot(canvas, b.x() + p.x(), b.y() + p.y(), clShadow);
        }
}

void TFormMain::PanelImageResize(TObject*)
{
    const TBitmap& picture = ImageGame->Picture();
    PuzzleList->SetOrigin(QPoint(PanelImage->Width() / 2 - picture.Width() / 2,
                                 PanelImage->Height() / 2 - picture.Height() / 2));
}

void TFormMain::PaintBoxGridsDragOver(TObject*, TObject* source, int x, int y, TDragState state, bool& accept)
{
    if (PanelImage->OnDragOver)
        PanelImage->OnDragOver(PanelImage, source, x, y, state, accept);
}

void TFormMain::PaintBoxGridsDragDrop(TObject*, TObject* source, int x, int y)
{
    if (PanelImage->OnDragDrop)
        PanelImage->OnDragDrop(PanelImage, source, x, y);
}
