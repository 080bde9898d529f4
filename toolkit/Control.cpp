/*
 * Moves controls between parents, converts points between a control and the screen, and turns
 * mouse messages into handler calls. Dispatch is the entry for the mouse: it picks a virtual-style
 * step such as MouseDown, Click or MouseUp, and each of these calls its handler only if one is
 * set. Capture and dragging are kept in the single TDragManager, not in the control. A left click
 * spans two messages, with clicked_ carrying the state from press to release.
 */
#include "toolkit/Control.h"

#include "toolkit/DragManager.h"
#include "toolkit/WinControl.h"

TControl::~TControl()
{
    TDragManager::Instance().Forget(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_)
        parent_->RemoveChild(this);
    // The old parent's RemoveChild runs while parent_ still points to it; AddChild runs with the
    // new one in place.
    parent_ = parent;
    if (parent_)
        parent_->AddChild(this);
}

void TControl::SetAlign(TAlign align)
{
    if (align == align_)
        return;
    align_ = align;
    if (parent_)
        parent_->Realign();
}

QPoint TControl::ClientToScreen(QPoint p) const
{
    if (auto* self = dynamic_cast<const QWidget*>(this))
        return self->mapToGlobal(p);
    if (!parent_)
        return p + BoundsRect().topLeft();
    // A control that is no widget goes through its parent: with bounds at (10, 20), point (3, 4)
    // becomes (13, 24) there.
    return parent_->mapToGlobal(p + BoundsRect().topLeft());
}

QPoint TControl::ScreenToClient(QPoint p) const
{
    if (auto* self = dynamic_cast<const QWidget*>(this))
        return self->mapFromGlobal(p);
    if (!parent_)
        return p - BoundsRect().topLeft();
    return parent_->mapFromGlobal(p) - BoundsRect().topLeft();
}

bool TControl::MouseCapture() const
{
    return TDragManager::Instance().Capture() == this;
}

void TControl::SetMouseCapture(bool capture)
{
    if (capture)
        TDragManager::Instance().SetCapture(this);
    else
        TDragManager::Instance().ReleaseCapture(this);
}

TControl* TControl::CaptureControl()
{
    return TDragManager::Instance().Capture();
}

void TControl::BeginDrag(bool /*immediate*/)
{
    TDragManager::Instance().BeginDrag(this);
}

bool TControl::Dragging()
{
    return TDragManager::Instance().Dragging();
}

void TControl::Dispatch(TMouseMessage& m)
{
    const int x = m.XPos;
    const int y = m.YPos;
    switch (m.Msg) {
    case TMouseMessage::LButtonDown:
        SetMouseCapture(true);
        clicked_ = clickEvents_;
        MouseDown(TMouseButton::mbLeft, m.Keys, x, y);
        break;
    case TMouseMessage::LButtonDblClk:
        SetMouseCapture(true);
        // The second press disarms the click, so its release gives MouseUp without another Click.
        clicked_ = false;
        WMLButtonDblClk(m);
        break;
    case TMouseMessage::RButtonDown:
        MouseDown(TMouseButton::mbRight, m.Keys, x, y);
        break;
    case TMouseMessage::RButtonDblClk:
        WMRButtonDblClk(m);
        break;
    case TMouseMessage::MButtonDown:
    case TMouseMessage::MButtonUp:
        if (m.Msg == TMouseMessage::MButtonDown)
            MouseDown(TMouseButton::mbMiddle, m.Keys, x, y);
        else
            MouseUp(TMouseButton::mbMiddle, m.Keys, x, y);
        break;
    case TMouseMessage::LButtonUp: {
        SetMouseCapture(false);
        const bool wasClicked = clicked_;
        // Cleared before Click, so a message dispatched from inside the handler finds no click
        // pending. A release outside the client area drops the click but still reaches MouseUp.
        // The control is used again after Click, so the handler must not destroy it.
        clicked_ = false;
        if (wasClicked && ClientRect().contains(x, y))
            Click();
        MouseUp(TMouseButton::mbLeft, m.Keys, x, y);
        break;
    }
    case TMouseMessage::RButtonUp:
        MouseUp(TMouseButton::mbRight, m.Keys, x, y);
        break;
    case TMouseMessage::MouseMove:
        MouseMove(m.Keys, x, y);
        break;
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::WMLButtonDblClk(TMouseMessage& m)
{
    DblClick();
    MouseDown(TMouseButton::mbLeft, m.Keys | ssDouble, m.XPos, m.YPos);
}

void TControl::WMRButtonDblClk(TMouseMessage& m)
{
    // Unlike the left button, a right double click arrives only as a press marked ssDouble, with
    // no DblClick.
    MouseDown(TMouseButton::mbRight, m.Keys | ssDouble, m.XPos, m.YPos);
}
