#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class TWinControl;

// The common root of the game's objects, so that event senders can be any of them.
class TObject {
public:
    virtual ~TObject() = default;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16,
                             ssMiddle = 32, ssDouble = 64;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TDragOverEvent =
    std::function<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

// A mouse message as a control's message filter sees it; the point is in the control's
// client coordinates, as 16-bit signed values.
struct TMouseMessage {
    enum Kind {
        LButtonDown, LButtonUp, LButtonDblClk,
        RButtonDown, RButtonUp, RButtonDblClk,
        MButtonDown, MButtonUp,
        MouseMove,
    };
    Kind Msg;
    short XPos;
    short YPos;
    TShiftState Keys;
};

// Cursor ids of the screen's cursor table.
inline constexpr int crDefault = 0;
inline constexpr int crDrag = -12;
inline constexpr int crNoDrop = -13;
inline constexpr int crHourGlass = -11;
inline constexpr int crHandPoint = -21;

// What both kinds of controls share: bounds in the parent's client coordinates, the mouse
// contract (capture while the left button is held, Click on a release inside, double clicks),
// hints, cursors and in-process drag-and-drop.
class TControl : public TObject {
public:
    TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    ~TControl() override;

    virtual QObject* AsObject() = 0;
    virtual QRect BoundsRect() const = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;

    int Left() const { return BoundsRect().left(); }
    int Top() const { return BoundsRect().top(); }
    int Width() const { return BoundsRect().width(); }
    int Height() const { return BoundsRect().height(); }
    void SetLeft(int v) { const QRect r = BoundsRect(); SetBounds(v, r.top(), r.width(), r.height()); }
    void SetTop(int v) { const QRect r = BoundsRect(); SetBounds(r.left(), v, r.width(), r.height()); }
    void SetWidth(int v) { const QRect r = BoundsRect(); SetBounds(r.left(), r.top(), v, r.height()); }
    void SetHeight(int v) { const QRect r = BoundsRect(); SetBounds(r.left(), r.top(), r.width(), v); }
    QRect ClientRect() const { return QRect(0, 0, Width(), Height()); }
    int ClientWidth() const { return ClientRect().width(); }
    int ClientHeight() const { return ClientRect().height(); }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    virtual void BringToFront() = 0;
    virtual void Invalidate() = 0;
    // Carries out a pending repaint at once.
    virtual void Update() = 0;

    QPoint ClientToScreen(QPoint p) const;
    QPoint ScreenToClient(QPoint p) const;

    // Mouse capture: while set, every mouse message goes to this control.
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);
    static TControl* CaptureControl();

    void BeginDrag(bool immediate);
    static bool Dragging();

    // The message filter; the standard handling is Dispatch.
    virtual void WndProc(TMouseMessage& message) { Dispatch(message); }
    void Dispatch(TMouseMessage& message);

    int Cursor = crDefault;
    int DragCursor = crDrag;
    QString Hint;
    bool ShowHint = true;
    int Tag = 0;
    QString Name;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

protected:
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // Standard handling of the second press of a double click.
    virtual void WMLButtonDblClk(TMouseMessage& message);
    virtual void WMRButtonDblClk(TMouseMessage& message);
    // Whether a left press and release inside make a Click.
    bool clickEvents_ = true;

private:
    friend class TWinControl;
    TWinControl* parent_ = nullptr;
    TAlign align_ = TAlign::alNone;
    bool clicked_ = false;
    std::int64_t addOrder_ = 0; // when it joined its parent: children_ is sorted by it
};

// A windowless control: a light object in its parent's child list, painted by the parent in
// z-order over whatever lies below it.
class TGraphicControl : public QObject, public TControl {
    Q_OBJECT
public:
    explicit TGraphicControl(QObject* owner = nullptr);
    ~TGraphicControl() override;

    QObject* AsObject() override { return this; }
    QRect BoundsRect() const override { return bounds_; }
    void SetBounds(int left, int top, int width, int height) override;
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override;
    void BringToFront() override;
    void SendToBack();
    void Invalidate() override;
    void Update() override;

    // Paints in the control's own coordinates, clipped to its rectangle.
    virtual void Paint(QPainter& canvas);
    // Paints the part of the control inside `area` (the parent's coordinates, within the control)
    // on the parent's painter: Paint, clipped and moved into the control's coordinates. A control
    // that can draw just that part directly does so more cheaply.
    virtual void PaintArea(QPainter& painter, const QRect& area);

private:
    friend class TWinControl;
    QRect bounds_;
    bool enabled_ = true;
    bool visible_ = true;
    std::int64_t zOrder_ = 0; // place in the parent's stacking order: higher lies above
};

// The windowless children of a window control by place: its area cut into square tiles, each
// listing the children that overlap it, so that painting an area or finding the control under a
// point looks only at the children near it, however many the window holds. Children beyond the
// area count for the tiles at its edge.
class TControlTiles {
public:
    TControlTiles();
    // Lays the tiles out afresh over an area of the given size.
    void Reset(QSize area, const std::vector<TGraphicControl*>& controls);
    void Add(TGraphicControl* control, const QRect& bounds);
    void Remove(TGraphicControl* control, const QRect& bounds);
    void Move(TGraphicControl* control, const QRect& from, const QRect& to);
    // Appends the controls on the tiles that `area` touches; a control may come more than once.
    void Collect(const QRect& area, std::vector<TGraphicControl*>& found) const;
    // The controls on the tile under a point.
    const std::vector<TGraphicControl*>& At(QPoint p) const;

private:
    static constexpr int TileSize = 64;
    QRect TileRange(const QRect& r) const; // in tiles, clamped to the grid
    int cols_ = 1;
    int rows_ = 1;
    std::vector<std::vector<TGraphicControl*>> tiles_;
};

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
    bool event(QEvent* event) override;

private:
    friend class TControl;
    friend class TGraphicControl;
    void AddChild(TControl* child);
    void RemoveChild(TControl* child);
    // Asks for a repaint of an area that a windowless child changed, unless updates are held.
    void ChildAreaChanged(const QRect& area);
    // The place of a windowless child in graphics_, found by its stacking order.
    std::vector<TGraphicControl*>::iterator GraphicPosition(const TGraphicControl* child);
    void RouteMouse(TMouseMessage::Kind kind, QMouseEvent* event);
    void UpdatePointerFeedback(QPoint local);

    QColor color_;
    std::vector<TControl*> children_;
    std::vector<TGraphicControl*> graphics_; // sorted by zOrder_
    TControlTiles tiles_;
    std::int64_t added_ = 0;
    std::int64_t topZ_ = 0;
    std::int64_t bottomZ_ = 0;
    int updateHolds_ = 0;
    bool updateHeld_ = false;
    std::vector<QRect> focusRects_;
    bool aligning_ = false;
};

// Holds a window control's updates (BeginUpdate) for its lifetime; a null control is ignored.
class TUpdateHold {
public:
    explicit TUpdateHold(TWinControl* control);
    ~TUpdateHold();
    TUpdateHold(const TUpdateHold&) = delete;
    TUpdateHold& operator=(const TUpdateHold&) = delete;

private:
    QPointer<TWinControl> control_;
};

// Application-wide state: the current hint and its change event.
class TApplication {
public:
    static TApplication& Instance();
    const QString& Hint() const { return hint_; }
    // Raises OnHint only when the text changes.
    void SetHint(const QString& hint);
    TNotifyEvent OnHint;
    // The program's title: names its window in the task bar and captions its message boxes.
    QString Title;

private:
    QString hint_;
};

// The part of a hint before the first "|" (the tooltip), and the part after it (the hint bar).
QString GetShortHint(const QString& hint);
QString GetLongHint(const QString& hint);
