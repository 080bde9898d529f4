#pragma once

#include "toolkit/Cursors.h"
#include "toolkit/Events.h"

#include <QRect>
#include <QtCore/qnamespace.h>
#include <QString>

#include <cstdint>

class QObject;
class TGraphicControl;
class TWinControl;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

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
    // The control as a windowless one, or null for a window: asked each time a child joins or
    // leaves a window, thousands of times in a cut, where a dynamic_cast costs more than a call.
    virtual TGraphicControl* AsGraphicControl() { return nullptr; }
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

    // Whether the control can take the keyboard focus now: shown and enabled, and so is every
    // window it lies in.
    virtual bool CanFocus() const = 0;
    // Gives the control the keyboard focus.
    virtual void SetFocus(Qt::FocusReason reason) = 0;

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
