#pragma once

#include "toolkit/Colours.h"
#include "toolkit/WinControl.h"

#include <QColor>

class QScrollBar;

// How a cell is to be drawn: the current row's cell is selected, and also focused while the
// grid has the keyboard focus.
using TGridDrawState = unsigned;
inline constexpr TGridDrawState gdSelected = 1, gdFocused = 2;

// Draws one cell; `rect` is in the grid's own coordinates and the canvas is clipped to it.
using TDrawCellEvent = std::function<void(TObject* sender, QPainter& canvas, int col, int row, const QRect& rect,
                                          TGridDrawState state)>;

// An owner-drawn grid of one column inside a sunken 2-pixel frame. Rows share one height; the
// current row is selected as a whole. The grid draws no lines of its own: every cell is drawn
// by OnDrawCell. It never has fewer than one row.
//
// OnClick is raised when the player presses on a row or moves the current row with the keyboard
// (Up, Down, Home, End, Page Up, Page Down); setting Row from code raises nothing. A vertical
// scroll bar, when asked for, shows only while some rows lie outside the grid. While the grid has
// the focus and focus frames show, its current cell gets a dotted frame after OnDrawCell.
class TDrawGrid : public TWinControl {
    Q_OBJECT
public:
    explicit TDrawGrid(QWidget* parent = nullptr);

    int ColCount() const { return 1; }
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);

    int RowCount() const { return rowCount_; }
    // Below 1 gives one row; the current and the top row stay within the rows.
    void SetRowCount(int count);
    int DefaultRowHeight() const { return rowHeight_; }
    // A height below 1 is ignored.
    void SetDefaultRowHeight(int height);

    // The current row; setting it scrolls it into view.
    int Row() const { return row_; }
    void SetRow(int row);
    // The first row on the screen.
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    // Rows that fit wholly into the grid (at least one).
    int VisibleRowCount() const;

    bool ScrollBarVisible() const;
    void SetVerticalScrollBar(bool on);

    // The inside of the frame, less a visible scroll bar.
    QRect GridRect() const;
    // The rectangle of a cell in the grid's coordinates, also where it lies outside the grid.
    QRect CellRect(int col, int row) const;
    // The row under a point of the grid, or -1.
    int RowAt(QPoint p) const;

    QColor FontColor = clBlack;
    TDrawCellEvent OnDrawCell;

protected:
    void PaintWindow(QPainter& painter) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Moves the current row as the player does, raising OnClick when it changes.
    void MoveCurrent(int row);
    void UpdateScrollBar();

    static constexpr int BorderWidth = 2;
    int colWidth_ = 64;
    int rowCount_ = 1;
    int rowHeight_ = 24;
    int row_ = 0;
    int topRow_ = 0;
    bool wantScrollBar_ = false;
    QScrollBar* scrollBar_ = nullptr;
    bool syncingScrollBar_ = false;
};
