/*
 * Keeps the bounds, state and stacking place of a control without a window, and leaves repainting,
 * layout and focus to its parent window. A setter returns early when nothing changes, stores the
 * new value, and only then tells the parent, which may read it back. Without a parent the state is
 * merely stored.
 */
#include "toolkit/GraphicControl.h"

#include "toolkit/WinControl.h"

#include <QPainter>

TGraphicControl::TGraphicControl(QObject* owner)
    : QObject(owner)
    , bounds_(0, 0, 0, 0)
{
}

TGraphicControl::~TGraphicControl()
{
    // The parent's graphics_ holds bare pointers, so the control is detached before it is gone.
    SetParent(nullptr);
}

void TGraphicControl::SetBounds(int left, int top, int width, int height)
{
    const QRect r(left, top, width, height);
    if (r == bounds_)
        return;
    const QRect old = bounds_;
    bounds_ = r;
    if (TWinControl* p = Parent()) {
        // Told of a move even while the control is hidden; only the repainting of the old and new
        // areas depends on visible_.
        p->ChildTilesChanged(this, &old, &r);
        if (visible_) {
            p->ChildAreaChanged(this, old, true);
            p->ChildAreaChanged(this, r, true);
        }
    }
    // An aligned control that changes its size makes its parent lay out again.
    if (Align() != TAlign::alNone && Parent() && old.size() != r.size())
        Parent()->Realign();
}

void TGraphicControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Invalidate();
}

void TGraphicControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    if (TWinControl* p = Parent()) {
        // Called directly because Invalidate passes over a hidden control, and one just hidden
        // must still have its area repainted.
        p->ChildAreaChanged(this, bounds_);
        if (Align() != TAlign::alNone)
            p->Realign();
    }
}

void TGraphicControl::BringToFront()
{
    TWinControl* p = Parent();
    if (!p)
        return;
    auto& list = p->graphics_;
    if (!list.empty() && list.back() == this)
        return;
    list.erase(p->GraphicPosition(this));
    // A number past topZ_ together with the list's end keeps zOrder_ and the list in the same
    // order, with no sibling renumbered.
    zOrder_ = ++p->topZ_;
    list.push_back(this);
    Invalidate();
}

void TGraphicControl::SendToBack()
{
    TWinControl* p = Parent();
    if (!p)
        return;
    auto& list = p->graphics_;
    list.erase(p->GraphicPosition(this));
    zOrder_ = --p->bottomZ_;
    list.insert(list.begin(), this);
    Invalidate();
}

void TGraphicControl::Invalidate()
{
    if (TWinControl* p = Parent(); p && visible_)
        p->ChildAreaChanged(this, bounds_);
}

void TGraphicControl::Update()
{
    if (TWinControl* p = Parent(); p && visible_ && p->isVisible())
        p->RepaintChild(this);
}

bool TGraphicControl::CanFocus() const
{
    const TWinControl* p = Parent();
    return visible_ && enabled_ && p && p->isVisible() && p->isEnabled();
}

void TGraphicControl::SetFocus(Qt::FocusReason reason)
{
    if (TWinControl* p = Parent())
        p->FocusChild(this, reason);
}

bool TGraphicControl::Focused() const
{
    const TWinControl* p = Parent();
    return p && p->FocusedChild() == this && p->hasFocus();
}

bool TGraphicControl::KeyDown(const QKeyEvent&)
{
    return false;
}

void TGraphicControl::Paint(QPainter&)
{
}

void TGraphicControl::PaintArea(QPainter& painter, const QRect& area)
{
    painter.save();
    // Restored however the paint ends: a failing control must not leave its clip to the next.
    struct Restore {
        QPainter& painter;
        ~Restore() { painter.restore(); }
    } restore {painter};
    // The clip comes before the move because `area` is in the parent's coordinates. For a control
    // at (100, 50), Paint's (0, 0) then falls on the parent's (100, 50).
    painter.setClipRect(area);
    painter.translate(bounds_.topLeft());
    Paint(painter);
}
