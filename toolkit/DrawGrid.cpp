/*
 * Draws and scrolls a one-column list of equally high rows, leaving cell contents to a handler.
 * Two positions drive it: the current row and the top row, and both setters clamp them to the rows
 * there are. Keys and presses go through SetRow, which scrolls by SetTopRow, and then raise Click.
 * The scroll bar mirrors the top row, and a flag keeps updates made by the code from coming back
 * as scrolling by the player. A change of row count, row height or grid size runs UpdateScrollBar
 * first and SetTopRow second.
 */
#include "toolkit/DrawGrid.h"

#include "toolkit/Errors.h"
#include "toolkit/FocusFrame.h"
#include "toolkit/Panel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The inner half of a sunken edge.
const QColor kDarkShadow(64, 64, 64);
const QColor kLight(192, 192, 192);
constexpr int kWheelRows = 3;

} // namespace

TDrawGrid::TDrawGrid(QWidget* parent)
    : TWinControl(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The click is raised by the press on a row, not by the release.
    clickEvents_ = false;
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->setCursor(Qt::ArrowCursor);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncingScrollBar_)
            Guarded([&] { SetTopRow(value); });
    });
}

int TDrawGrid::ColWidths(int) const
{
    return colWidth_;
}

// The column index is ignored, as the single column has one width.
void TDrawGrid::SetColWidths(int, int width)
{
    width = std::max(0, width);
    if (width == colWidth_)
        return;
    colWidth_ = width;
    update();
}

void TDrawGrid::SetRowCount(int count)
{
    count = std::max(1, count);
    if (count == rowCount_)
        return;
    rowCount_ = count;
    // Lowers the current row without a Click when its row is gone. The count is at least 1, so the
    // result is never negative.
    row_ = std::min(row_, rowCount_ - 1);
    UpdateScrollBar();
    // Clamps the top row again: fewer rows may leave it past the last allowed position.
    SetTopRow(topRow_);
    update();
}

void TDrawGrid::SetDefaultRowHeight(int height)
{
    if (height < 1 || height == rowHeight_)
        return;
    rowHeight_ = height;
    UpdateScrollBar();
    SetTopRow(topRow_);
    update();
}

void TDrawGrid::SetRow(int row)
{
    // The scrolling below runs even when the row stays the same, so setting the current row again
    // brings it back after the view was scrolled away. With 8 visible rows and top row 0, row 15
    // makes the top row 15 - 8 + 1 = 8.
    row = std::clamp(row, 0, rowCount_ - 1);
    if (row != row_) {
        row_ = row;
        update();
    }
    // Bring the current row into view.
    if (row_ < topRow_)
        SetTopRow(row_);
    else if (row_ >= topRow_ + VisibleRowCount())
        SetTopRow(row_ - VisibleRowCount() + 1);
}

void TDrawGrid::SetTopRow(int row)
{
    // The last page stays full: 20 rows with 8 visible allow a top row of at most 12.
    row = std::clamp(row, 0, std::max(0, rowCount_ - VisibleRowCount()));
    if (row != topRow_) {
        topRow_ = row;
        update();
    }
    if (scrollBar_->value() != topRow_) {
        // setValue emits valueChanged at once; the flag stops the slot from calling back into
        // SetTopRow.
        syncingScrollBar_ = true;
        scrollBar_->setValue(topRow_);
        syncingScrollBar_ = false;
    }
}

int TDrawGrid::VisibleRowCount() const
{
    const int inside = height() - 2 * BorderWidth;
    // Only whole rows count: a height of 200 leaves 196 inside, which holds 8 rows of 24 and a
    // partial ninth.
    return std::max(1, inside / rowHeight_);
}

bool TDrawGrid::ScrollBarVisible() const
{
    // Asks for the bar's own hidden flag, since isVisible would also be false while the grid's
    // window is not shown.
    return !scrollBar_->isHidden();
}

void TDrawGrid::SetVerticalScrollBar(bool on)
{
    wantScrollBar_ = on;
    UpdateScrollBar();
}

void TDrawGrid::UpdateScrollBar()
{
    const int hidden = std::max(0, rowCount_ - VisibleRowCount());
    const bool show = wantScrollBar_ && hidden > 0;
    const int barWidth = scrollBar_->sizeHint().width();
    scrollBar_->setGeometry(width() - BorderWidth - barWidth, BorderWidth, barWidth,
                            std::max(0, height() - 2 * BorderWidth));
    // Narrowing the range can change the bar's value by itself, so the flag covers setRange as
    // well.
    syncingScrollBar_ = true;
    scrollBar_->setRange(0, hidden);
    scrollBar_->setPageStep(VisibleRowCount());
    scrollBar_->setValue(topRow_);
    syncingScrollBar_ = false;
    if (show != ScrollBarVisible()) {
        scrollBar_->setVisible(show);
        update();
    }
}

QRect TDrawGrid::GridRect() const
{
    QRect r = rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    if (ScrollBarVisible())
        r.setRight(r.right() - scrollBar_->width());
    return r;
}

QRect TDrawGrid::CellRect(int, int row) const
{
    // Rows above the top row get a negative offset, so the result may lie outside the frame.
    return QRect(BorderWidth, BorderWidth + (row - topRow_) * rowHeight_, colWidth_, rowHeight_);
}

int TDrawGrid::RowAt(QPoint p) const
{
    const QRect grid = GridRect();
    if (!grid.contains(p) || p.x() >= BorderWidth + colWidth_)
        return -1;
    // With top row 3 and height 24, y = 50 gives 3 + 48 / 24 = row 5.
    const int row = topRow_ + (p.y() - BorderWidth) / rowHeight_;
    return row < rowCount_ ? row : -1;
}

void TDrawGrid::PaintWindow(QPainter& painter)
{
    QRect frame = rect();
    Frame3D(painter, frame, TPanel::ShadowColor(), TPanel::HighlightColor(), 1);
    Frame3D(painter, frame, kDarkShadow, kLight, 1);
    const QRect grid = GridRect();
    painter.fillRect(grid, Color());
    const bool focused = hasFocus();
    // Goes on to the first row wholly below the grid, so a partial row at the bottom is drawn too.
    for (int row = topRow_; row < rowCount_; ++row) {
        const QRect cell = CellRect(0, row);
        if (cell.top() > grid.bottom())
            break;
        const QRect visible = cell.intersected(grid);
        if (visible.isEmpty() || !OnDrawCell)
            continue;
        TGridDrawState state = 0;
        if (row == row_)
            state |= focused ? gdSelected | gdFocused : gdSelected;
        // Keeps a handler's pen, font or clip changes out of the next cell. The catch below lets
        // restore run even after the handler throws.
        painter.save();
        painter.setClipRect(visible);
        painter.setFont(font());
        painter.setPen(FontColor);
        painter.setBrush(Color());
        // A cell handler's error leaves that cell as far as it was drawn.
        try {
            OnDrawCell(this, painter, 0, row, cell, state);
        } catch (...) {
        }
        // Where the keys go, once the player moves about with them.
        if ((state & gdFocused) && FocusCues(this))
            DrawDottedFocusFrame(painter, cell);
        painter.restore();
    }
}

void TDrawGrid::MoveCurrent(int row)
{
    row = std::clamp(row, 0, rowCount_ - 1);
    // Up on the first row is clamped back to it and ends here, without a Click.
    if (row == row_)
        return;
    SetRow(row);
    Click();
}

void TDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        setFocus(Qt::MouseFocusReason);
        const int row = RowAt(QPoint(x, y));
        // A press on a row is a click on it, also on the current one.
        if (row >= 0 && !(shift & ssDouble)) {
            // The row changes before the Click, so the handler already sees the new current row.
            SetRow(row);
            Click();
        }
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TDrawGrid::keyPressEvent(QKeyEvent* event)
{
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up: target = row_ - 1; break;
    case Qt::Key_Down: target = row_ + 1; break;
    case Qt::Key_PageUp: target = row_ - VisibleRowCount(); break;
    case Qt::Key_PageDown: target = row_ + VisibleRowCount(); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = rowCount_ - 1; break;
    default:
        TWinControl::keyPressEvent(event);
        return;
    }
    SetFocusCues(this, true);
    Guarded([&] { MoveCurrent(target); });
}

void TDrawGrid::wheelEvent(QWheelEvent* event)
{
    if (!ScrollBarVisible()) {
        event->ignore();
        return;
    }
    // Turning the wheel away from the player gives a positive delta: 240 is two notches and moves
    // the top row up by 6.
    const int notches = event->angleDelta().y() / 120;
    Guarded([&] { SetTopRow(topRow_ - notches * kWheelRows); });
}

void TDrawGrid::focusInEvent(QFocusEvent* event)
{
    TWinControl::focusInEvent(event);
    update();
}

void TDrawGrid::focusOutEvent(QFocusEvent* event)
{
    TWinControl::focusOutEvent(event);
    update();
}

void TDrawGrid::resizeEvent(QResizeEvent* event)
{
    // A taller grid fits more rows, which lowers the highest allowed top row: with 20 rows, going
    // from 8 to 10 visible moves it from 12 to 10.
    Guarded([&] {
        UpdateScrollBar();
        SetTopRow(topRow_);
    });
    TWinControl::resizeEvent(event);
}
