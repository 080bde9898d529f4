/*
 * Shows items in columns filled from top to bottom and scrolled by whole columns. ItemsPerColumn,
 * ColumnWidth and firstColumn_ tie an index to its place, for painting and for finding the item
 * under the pointer alike. Mouse and keys go through Select, which sets the index and then raises
 * the click; SetItemIndex alone raises none.
 */
#include "toolkit/ListBox.h"

#include "toolkit/Errors.h"
#include "toolkit/FocusFrame.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

TListBox::TListBox(QWidget* parent)
    : TWinControl(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The click is raised by the press on an item, not by the release.
    clickEvents_ = false;
}

void TListBox::AddItem(const QString& item)
{
    items_.append(item);
    update();
}

void TListBox::Clear()
{
    items_.clear();
    itemIndex_ = -1;
    firstColumn_ = 0;
    update();
}

void TListBox::SetItemIndex(int index)
{
    // An index outside the list means no selection, held as -1.
    if (index < -1 || index >= items_.size())
        index = -1;
    if (index != itemIndex_) {
        itemIndex_ = index;
        update();
    }
    // Done even for an unchanged index, to bring a selected item that is out of view back.
    MakeVisible(itemIndex_);
}

void TListBox::SetItemHeight(int height)
{
    if (height < 1 || height == itemHeight_)
        return;
    itemHeight_ = height;
    // The number of items in a column may have changed, so the old first column no longer stands
    // for the same items.
    firstColumn_ = 0;
    MakeVisible(itemIndex_);
    update();
}

void TListBox::SetColumns(int columns)
{
    // At least 1, as ColumnWidth divides by it.
    columns = std::max(1, columns);
    if (columns == columns_)
        return;
    columns_ = columns;
    firstColumn_ = 0;
    MakeVisible(itemIndex_);
    update();
}

// The width less two pixels, shared among the columns and rounded up: 100 pixels in 3 columns give
// 33 each. Never 0, since others divide by it.
int TListBox::ColumnWidth() const
{
    return std::max(1, (width() + columns_ - 3) / columns_);
}

// Counts whole rows only: a height of 100 with items of 16 gives 6, and the last 4 pixels belong
// to no item.
int TListBox::ItemsPerColumn() const
{
    return std::max(1, height() / itemHeight_);
}

int TListBox::VisibleColumns() const
{
    return std::max(1, width() / ColumnWidth());
}

// With 6 items per column and firstColumn_ 1, item 14 is in column 2, drawn as the second one
// shown, at row 2.
QRect TListBox::ItemRect(int index) const
{
    const int perColumn = ItemsPerColumn();
    const int column = index / perColumn - firstColumn_;
    return QRect(column * ColumnWidth(), (index % perColumn) * itemHeight_, ColumnWidth(), itemHeight_);
}

// The reverse of ItemRect, with -1 where there is no item.
int TListBox::ItemAtPos(QPoint p) const
{
    if (!rect().contains(p))
        return -1;
    const int row = p.y() / itemHeight_;
    if (row >= ItemsPerColumn())
        return -1;
    const int index = (firstColumn_ + p.x() / ColumnWidth()) * ItemsPerColumn() + row;
    return index < items_.size() ? index : -1;
}

// Scrolls no further than needed: with 3 columns shown from column 1, an item in column 5 makes 3
// the first.
void TListBox::MakeVisible(int index)
{
    if (index < 0)
        return;
    const int column = index / ItemsPerColumn();
    int first = firstColumn_;
    if (column < first)
        first = column;
    else if (column >= first + VisibleColumns())
        first = column - VisibleColumns() + 1;
    if (first != firstColumn_) {
        firstColumn_ = first;
        update();
    }
}

void TListBox::PaintWindow(QPainter& painter)
{
    painter.fillRect(rect(), Color());
    const bool focused = hasFocus();
    for (int index = firstColumn_ * ItemsPerColumn(); index < items_.size(); ++index) {
        const QRect item = ItemRect(index);
        // Later items lie no further left, so none of them can show either.
        if (item.left() >= width())
            break;
        TOwnerDrawState state = 0;
        if (index == itemIndex_)
            state |= focused ? odSelected | odFocused : odSelected;
        // Saved and restored around each item, so a handler's painter changes and the clip do not
        // reach the next one.
        painter.save();
        painter.setClipRect(item);
        painter.setFont(font());
        painter.setPen(FontColor);
        painter.setBrush(Color());
        if (OnDrawItem) {
            // An item handler's error leaves that item as far as it was drawn; a message box
            // out of a paint would only come back with the next paint.
            try {
                OnDrawItem(this, painter, index, item, state);
            } catch (...) {
            }
        } else
            painter.drawText(item.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, items_[index]);
        // Drawn after the handler, which would otherwise paint over it.
        if (state & odFocused)
            DrawDottedFocusFrame(painter, item);
        painter.restore();
    }
}

void TListBox::Select(int index)
{
    if (index < 0 || index >= items_.size())
        return;
    // The index is set first, so a click handler already sees the new selection.
    SetItemIndex(index);
    Click();
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        setFocus(Qt::MouseFocusReason);
        const int index = ItemAtPos(QPoint(x, y));
        // A press with ssDouble set neither selects nor clicks.
        if (index >= 0 && !(shift & ssDouble))
            Select(index);
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    if (items_.isEmpty()) {
        TWinControl::keyPressEvent(event);
        return;
    }
    const int last = static_cast<int>(items_.size()) - 1;
    // With nothing selected, movement starts from item 0, so Down goes to item 1.
    const int current = std::max(0, itemIndex_);
    const int perColumn = ItemsPerColumn();
    const int page = perColumn * VisibleColumns();
    int target = current;
    switch (event->key()) {
    case Qt::Key_Up: target = std::max(0, current - 1); break;
    case Qt::Key_Down: target = std::min(last, current + 1); break;
    // Between columns only where the neighbouring column has an item in this row.
    case Qt::Key_Left: target = current - perColumn >= 0 ? current - perColumn : current; break;
    // With 14 items, 6 to a column, Right takes item 7 to 13 but leaves item 9 where it is.
    case Qt::Key_Right: target = current + perColumn <= last ? current + perColumn : current; break;
    case Qt::Key_PageUp: target = std::max(0, current - page); break;
    case Qt::Key_PageDown: target = std::min(last, current + page); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = last; break;
    default:
        TWinControl::keyPressEvent(event);
        return;
    }
    // Compared with itemIndex_, not current, so that Up or Home can select item 0 when nothing is
    // selected.
    if (target != itemIndex_)
        Guarded([&] { Select(target); });
}

void TListBox::focusInEvent(QFocusEvent* event)
{
    TWinControl::focusInEvent(event);
    // The selected item is painted differently with and without focus.
    update();
}

void TListBox::focusOutEvent(QFocusEvent* event)
{
    TWinControl::focusOutEvent(event);
    update();
}

void TListBox::resizeEvent(QResizeEvent* event)
{
    // A new size changes the column layout and may push the selected item out of view.
    Guarded([&] { MakeVisible(itemIndex_); });
    TWinControl::resizeEvent(event);
}
