#pragma once

#include "toolkit/Control.h"
#include "toolkit/ControlTiles.h"
#include "toolkit/Underlay.h"

#include <QColor>
#include <QRect>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;
class TGraphicControl;

// A window control: a QWidget that owns, paints and routes the mouse to its windowless children.
class TWinControl : public QWidget, public TControl {
    Q_OBJECT
public:
    explicit TWinControl(QWidget* parent = nullptr);
    ~TWinControl() override;

    QObject* AsObject() override { return this; }
    QRect BoundsRect() const override { return geometry(); }
    void SetBounds(int left, int top, int width, int height) override;
    bool Enabled() const override { return isEnabled(); }
    void SetEnabled(bool enabled) override;
    bool Visible() const override { return !isHidden(); }
    void SetVisible(bool visible) override;
    void SetParent(TWinControl* parent) override;
    void BringToFront() override;
    void Invalidate() override;
    void Update() override;

    // A window control takes the keyboard focus when it is made to ask for it (a grid, a list).
    bool CanFocus() const override;
    void SetFocus(Qt::FocusReason reason) override;
    // Takes the keyboard focus for a windowless child (null: for itself): the child is then the
    // focused one, shows it, and gets the keys pressed.
    void FocusChild(TGraphicControl* child, Qt::FocusReason reason);
    // The windowless child the focus is held for, also while this window does not have it.
    TGraphicControl* FocusedChild() const { return focusedChild_; }

    // Focus frames show in a window only once the player moves about it with the keyboard, and go
    // again with the next mouse press in it: to a player who uses the mouse the window looks as it
    // always has. A change repaints the control with the keyboard focus.
    static bool FocusCues(const QWidget* control);
    static void SetFocusCues(QWidget* control, bool shown);

    // Sets the application's hint to that of the control now under the pointer: for when what lies
    // under a pointer that has not moved changes (a page turns, the window comes back).
    static void ShowHintUnderPointer();

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    // Children in the order they were added (the order of alignment).
    const std::vector<TControl*>& Controls() const { return children_; }
    // Windowless children, bottom first.
    const std::vector<TGraphicControl*>& GraphicControls() const { return graphics_; }
    int ControlCount() const { return static_cast<int>(children_.size()); }

    // The topmost visible child under a client point, skipping disabled ones unless allowed.
    TGraphicControl* ControlAtPos(QPoint p, bool allowDisabled = false) const;

    // The area that aligned children share (a panel leaves out its border and bevels).
    virtual QRect AdjustClientRect() const { return rect(); }
    void Realign();

    // While held, changes of windowless children (moves, stacking, coming and going) do not each
    // ask for a repaint: the whole window is repainted once when the last hold ends. For changing
    // many pieces at once, where thousands of small repaint requests cost more than one large one.
    void BeginUpdate();
    void EndUpdate();

    // The dotted frame drawn over everything, as with XOR: drawing it again erases it.
    void DrawFocusRect(const QRect& rect);
    bool HasFocusRect(const QRect& rect) const;

    // The memory held by the picture of what lies under the topmost windowless control, kept while
    // only that control moves (see TUnderlay); 0 when there is none.
    std::size_t UnderlayBytes() const { return underlay_.Bytes(); }

    TNotifyEvent OnResize;

protected:
    // The window's own background and decoration, under the windowless children.
    virtual void PaintWindow(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TControl;
    friend class TGraphicControl;
    void AddChild(TControl* child);
    void RemoveChild(TControl* child);
    // Asks for a repaint of an area that a windowless child changed (`moved`: by moving), unless
    // updates are held.
    void ChildAreaChanged(const TGraphicControl* child, const QRect& area, bool moved = false);
    // Tells the picture under the top control what a change of a child means for it.
    void NoteChildArea(const TGraphicControl* child, const QRect& area, bool moved);
    // Repaints a visible child at once.
    void RepaintChild(const TGraphicControl* child);
    // The background and the children in an area, bottom first, leaving out `skip`.
    void PaintControls(QPainter& painter, const QRect& area, const TGraphicControl* skip);
    // Keeps the tiles up to date with a windowless child that joined (`from` null), left (`to`
    // null) or moved from `from` to `to`; or, while updates are held, leaves them to be laid out
    // afresh when next needed: thousands of pieces cut or spilled at once then cost one layout
    // instead of a search of their tiles each.
    void ChildTilesChanged(TGraphicControl* child, const QRect* from, const QRect* to);
    // The tiles, laid out afresh first if changes were left for later.
    const TControlTiles& Tiles() const;
    // The place of a windowless child in graphics_, found by its stacking order.
    std::vector<TGraphicControl*>::iterator GraphicPosition(const TGraphicControl* child);
    void RouteMouse(TMouseMessage::Kind kind, QMouseEvent* event);
    // Routes a press, release or double click as the message its button (left, right, middle) gives.
    void RouteButton(QMouseEvent* event, TMouseMessage::Kind left, TMouseMessage::Kind right,
                     TMouseMessage::Kind middle);
    void UpdatePointerFeedback(QPoint local);

    QColor color_;
    std::vector<TControl*> children_;
    std::vector<TGraphicControl*> graphics_; // sorted by zOrder_
    mutable TControlTiles tiles_;
    mutable bool tilesStale_ = false;
    TUnderlay underlay_;
    std::int64_t added_ = 0;
    std::int64_t topZ_ = 0;
    std::int64_t bottomZ_ = 0;
    int updateHolds_ = 0;
    bool updateHeld_ = false;
    std::vector<QRect> focusRects_;
    TGraphicControl* focusedChild_ = nullptr; // reset when it leaves this window
    bool focusCues_ = false;                  // of a top-level window: its focus frames show
    bool aligning_ = false;
};
