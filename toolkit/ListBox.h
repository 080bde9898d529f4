#pragma once

#include "toolkit/Colours.h"
#include "toolkit/WinControl.h"

#include <QColor>
#include <QStringList>

// How an item is to be drawn: the current item is selected, and also focused while the list
// box has the keyboard focus.
using TOwnerDrawState = unsigned;
inline constexpr TOwnerDrawState odSelected = 1, odFocused = 2;

// Draws one item; `rect` is in the list box's coordinates and the canvas is clipped to it.
using TDrawItemEvent =
    std::function<void(TWinControl* control, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state)>;

// An owner-drawn list box without a border: items of one fixed height in Columns columns, running
// down the first column, then down the next. Each column is (Width + Columns - 3) div Columns
// pixels wide. When more columns are filled than fit, the view shifts by whole columns to keep
// the current item in sight.
//
// OnClick is raised on every selection by the player: a press on an item, or a move of the
// current item with the keyboard (Up, Down, Left and Right between columns, Home, End, Page Up,
// Page Down). Setting ItemIndex from code raises nothing. A focused current item gets a dotted
// focus frame after OnDrawItem has drawn it.
class TListBox : public TWinControl {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    const QStringList& Items() const { return items_; }
    void AddItem(const QString& item);
    // Removes every item; no item is current afterwards.
    void Clear();

    // The current item, or -1.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    int ItemHeight() const { return itemHeight_; }
    // A height below 1 is ignored; another height lays the items out anew.
    void SetItemHeight(int height);

    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int ColumnWidth() const;
    // Items in one column: the whole items that fit into the height, at least one.
    int ItemsPerColumn() const;
    // The first column on the screen.
    int FirstColumn() const { return firstColumn_; }

    // The rectangle of an item in the list box's coordinates, also where it lies outside.
    QRect ItemRect(int index) const;
    // The item under a point, or -1.
    int ItemAtPos(QPoint p) const;

    QColor FontColor = clBlack;
    TDrawItemEvent OnDrawItem;

protected:
    void PaintWindow(QPainter& painter) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int VisibleColumns() const;
    void MakeVisible(int index);
    // Moves the current item as the player does and raises OnClick.
    void Select(int index);

    QStringList items_;
    int itemIndex_ = -1;
    int itemHeight_ = 16;
    int columns_ = 1;
    int firstColumn_ = 0;
};
