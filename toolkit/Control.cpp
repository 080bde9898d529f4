#include "toolkit/Control.h"

#include "toolkit/Cursors.h"
#include "toolkit/Errors.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// Who holds the mouse; cleared when that control leaves its parent or dies.
TControl* gCapture = nullptr;

// The one in-process drag: its source is held weakly, as a drop may free it.
struct DragState {
    bool active = false;
    QPointer<QObject> sourceObject;
    TControl* source = nullptr;
    int dragCursor = crDrag;
    bool cursorPushed = false;
} gDrag;

TControl* LiveDragSource()
{
    return gDrag.sourceObject ? gDrag.source : nullptr;
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

short Clamp16(int v)
{
    return static_cast<short>(std::clamp(v, -32768, 32767));
}

// The control that takes a drag at a screen point: the topmost enabled windowless child of the
// window control under the point, or that window control itself.
// The widget under a screen point. Some platforms cannot tell which window lies at a point;
// then the visible top-level windows are searched, those that stay on top first.
QWidget* WidgetAtScreen(QPoint global)
{
    if (QWidget* widget = QApplication::widgetAt(global))
        return widget;
    QWidget* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->isMinimized() || !top->geometry().contains(global))
            continue;
        if (top->windowFlags() & Qt::WindowStaysOnTopHint) {
            found = top;
            break;
        }
        if (!found)
            found = top;
    }
    if (!found)
        return nullptr;
    QWidget* child = found->childAt(found->mapFromGlobal(global));
    return child ? child : found;
}

TControl* FindDragTarget(QPoint global, QPoint& local)
{
    QWidget* widget = WidgetAtScreen(global);
    TWinControl* win = nullptr;
    for (; widget; widget = widget->parentWidget()) {
        win = dynamic_cast<TWinControl*>(widget);
        if (win)
            break;
    }
    if (!win || !win->isEnabled())
        return nullptr;
    const QPoint p = win->mapFromGlobal(global);
    if (TGraphicControl* c = win->ControlAtPos(p)) {
        local = p - c->BoundsRect().topLeft();
        return c;
    }
    local = p;
    return win;
}

void EndDrag()
{
    if (gDrag.cursorPushed)
        QGuiApplication::restoreOverrideCursor();
    gDrag = DragState();
}

bool AskDragOver(TControl* target, QPoint local)
{
    TControl* source = LiveDragSource();
    if (!target || !source)
        return false;
    if (!target->OnDragOver)
        return false;
    bool accept = true;
    target->OnDragOver(target, source, local.x(), local.y(), TDragState::dsDragMove, accept);
    return accept;
}

void DragMoveTo(QPoint global)
{
    QPoint local;
    TControl* target = FindDragTarget(global, local);
    const bool accept = AskDragOver(target, local);
    if (!gDrag.active)
        return;
    const QCursor cursor = ScreenCursor(accept ? gDrag.dragCursor : crNoDrop);
    if (gDrag.cursorPushed) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        gDrag.cursorPushed = true;
    }
}

void DragDropAt(QPoint global)
{
    QPoint local;
    TControl* target = FindDragTarget(global, local);
    const bool accept = AskDragOver(target, local);
    TControl* source = LiveDragSource();
    // The drag is over before the drop runs: a drop may end the game and free the source.
    EndDrag();
    if (accept && source && target->OnDragDrop)
        target->OnDragDrop(target, source, local.x(), local.y());
}

} // namespace

// ---------------------------------------------------------------------------------- TControl

TControl::~TControl()
{
    if (gCapture == this)
        gCapture = nullptr;
    if (gDrag.source == this)
        EndDrag();
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_)
        parent_->RemoveChild(this);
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
    return gCapture == this;
}

void TControl::SetMouseCapture(bool capture)
{
    if (capture)
        gCapture = this;
    else if (gCapture == this)
        gCapture = nullptr;
}

TControl* TControl::CaptureControl()
{
    return gCapture;
}

void TControl::BeginDrag(bool /*immediate*/)
{
    EndDrag();
    gCapture = nullptr;
    gDrag.active = true;
    gDrag.source = this;
    gDrag.sourceObject = AsObject();
    gDrag.dragCursor = DragCursor;
    DragMoveTo(QCursor::pos());
}

bool TControl::Dragging()
{
    return gDrag.active;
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
    MouseDown(TMouseButton::mbRight, m.Keys | ssDouble, m.XPos, m.YPos);
}

// --------------------------------------------------------------------------- TGraphicControl

TGraphicControl::TGraphicControl(QObject* owner)
    : QObject(owner)
    , bounds_(0, 0, 0, 0)
{
}

TGraphicControl::~TGraphicControl()
{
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
        p->tiles_.Move(this, old, r);
        if (visible_) {
            p->ChildAreaChanged(old);
            p->ChildAreaChanged(r);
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
        p->ChildAreaChanged(bounds_);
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
        p->ChildAreaChanged(bounds_);
}

void TGraphicControl::Update()
{
    if (TWinControl* p = Parent(); p && visible_ && p->isVisible())
        p->repaint(bounds_);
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
    painter.setClipRect(area);
    painter.translate(bounds_.topLeft());
    Paint(painter);
}

// ------------------------------------------------------------------------------- TWinControl

TWinControl::TWinControl(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (auto* p = dynamic_cast<TWinControl*>(parent)) {
        TControl::SetParent(p);
        color_ = p->color_;
    }
}

TWinControl::~TWinControl()
{
    // Children that outlive us must not point back at a dead parent.
    for (TControl* c : std::vector<TControl*>(children_))
        c->parent_ = nullptr;
    children_.clear();
    graphics_.clear();
    if (Parent())
        Parent()->RemoveChild(this);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    const QSize old = size();
    setGeometry(left, top, std::max(0, width), std::max(0, height));
    if (Align() != TAlign::alNone && Parent() && old != size())
        Parent()->Realign();
}

void TWinControl::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    update();
}

void TWinControl::SetVisible(bool visible)
{
    setVisible(visible);
    if (Parent() && Align() != TAlign::alNone)
        Parent()->Realign();
}

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == Parent())
        return;
    const bool hidden = isHidden();
    TControl::SetParent(parent);
    QWidget::setParent(parent);
    if (!hidden)
        show();
}

void TWinControl::BringToFront()
{
    raise();
}

void TWinControl::Invalidate()
{
    update();
}

void TWinControl::Update()
{
    if (isVisible())
        repaint();
}

void TWinControl::SetColor(const QColor& color)
{
    color_ = color;
    update();
}

void TWinControl::AddChild(TControl* child)
{
    child->addOrder_ = ++added_;
    children_.push_back(child);
    if (auto* g = dynamic_cast<TGraphicControl*>(child)) {
        g->zOrder_ = ++topZ_;
        graphics_.push_back(g);
        tiles_.Add(g, g->bounds_);
        if (g->Visible())
            ChildAreaChanged(g->bounds_);
    }
    if (child->Align() != TAlign::alNone)
        Realign();
}

void TWinControl::RemoveChild(TControl* child)
{
    if (gCapture == child)
        gCapture = nullptr;
    // Found by when it joined, as children_ keeps that order: thousands of pieces may leave a panel.
    const auto it = std::lower_bound(children_.begin(), children_.end(), child->addOrder_,
                                     [](const TControl* c, std::int64_t order) { return c->addOrder_ < order; });
    if (it != children_.end() && *it == child)
        children_.erase(it);
    if (auto* g = dynamic_cast<TGraphicControl*>(child)) {
        graphics_.erase(GraphicPosition(g));
        tiles_.Remove(g, g->bounds_);
        if (g->Visible())
            ChildAreaChanged(g->bounds_);
    }
    if (child->Align() != TAlign::alNone)
        Realign();
}

std::vector<TGraphicControl*>::iterator TWinControl::GraphicPosition(const TGraphicControl* child)
{
    const auto it = std::lower_bound(graphics_.begin(), graphics_.end(), child->zOrder_,
                                     [](const TGraphicControl* c, std::int64_t z) { return c->zOrder_ < z; });
    Q_ASSERT(it != graphics_.end() && *it == child);
    return it;
}

void TWinControl::ChildAreaChanged(const QRect& area)
{
    if (updateHolds_ > 0)
        updateHeld_ = true;
    else
        update(area);
}

void TWinControl::BeginUpdate()
{
    ++updateHolds_;
}

void TWinControl::EndUpdate()
{
    if (updateHolds_ == 0 || --updateHolds_ > 0)
        return;
    if (updateHeld_) {
        updateHeld_ = false;
        update();
    }
}

TGraphicControl* TWinControl::ControlAtPos(QPoint p, bool allowDisabled) const
{
    TGraphicControl* found = nullptr;
    for (TGraphicControl* c : tiles_.At(p)) {
        if (c->Visible() && (allowDisabled || c->Enabled()) && c->bounds_.contains(p)
            && (!found || c->zOrder_ > found->zOrder_))
            found = c;
    }
    return found;
}

void TWinControl::Realign()
{
    if (aligning_)
        return;
    aligning_ = true;
    QRect r = AdjustClientRect();
    static constexpr TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft,
                                       TAlign::alRight, TAlign::alClient};
    for (TAlign a : order) {
        for (TControl* c : children_) {
            if (c->Align() != a || !c->Visible())
                continue;
            switch (a) {
            case TAlign::alTop:
                c->SetBounds(r.left(), r.top(), r.width(), c->Height());
                r.setTop(r.top() + c->Height());
                break;
            case TAlign::alBottom:
                c->SetBounds(r.left(), r.bottom() + 1 - c->Height(), r.width(), c->Height());
                r.setBottom(r.bottom() - c->Height());
                break;
            case TAlign::alLeft:
                c->SetBounds(r.left(), r.top(), c->Width(), r.height());
                r.setLeft(r.left() + c->Width());
                break;
            case TAlign::alRight:
                c->SetBounds(r.right() + 1 - c->Width(), r.top(), c->Width(), r.height());
                r.setRight(r.right() - c->Width());
                break;
            case TAlign::alClient:
                c->SetBounds(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
                break;
            case TAlign::alNone:
                break;
            }
        }
    }
    aligning_ = false;
}

void TWinControl::DrawFocusRect(const QRect& rect)
{
    const auto it = std::find(focusRects_.begin(), focusRects_.end(), rect);
    if (it != focusRects_.end())
        focusRects_.erase(it);
    else
        focusRects_.push_back(rect);
    update(rect);
}

bool TWinControl::HasFocusRect(const QRect& rect) const
{
    return std::find(focusRects_.begin(), focusRects_.end(), rect) != focusRects_.end();
}

void TWinControl::PaintWindow(QPainter& painter)
{
    painter.fillRect(rect(), color_);
}

void TWinControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    Guarded([&] { PaintWindow(painter); });
    // The children near the area, bottom first.
    std::vector<TGraphicControl*> near;
    tiles_.Collect(area, near);
    std::sort(near.begin(), near.end(),
              [](const TGraphicControl* a, const TGraphicControl* b) { return a->zOrder_ < b->zOrder_; });
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (TGraphicControl* c : near) {
        const QRect r = c->BoundsRect();
        if (!c->Visible() || !r.intersects(area))
            continue;
        Guarded([&] { c->PaintArea(painter, r.intersected(area)); });
    }
    if (!focusRects_.empty()) {
        // A dotted frame that inverts what lies beneath, so it stays visible on any picture.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(QColor(255, 255, 255));
        pen.setStyle(Qt::DotLine);
        pen.setWidth(1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (const QRect& r : focusRects_)
            painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TWinControl::resizeEvent(QResizeEvent*)
{
    tiles_.Reset(size(), graphics_);
    Guarded([&] {
        Realign();
        if (OnResize)
            OnResize(this);
    });
}

void TWinControl::RouteMouse(TMouseMessage::Kind kind, QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (gDrag.active) {
        if (kind == TMouseMessage::MouseMove)
            DragMoveTo(global);
        else if (kind == TMouseMessage::LButtonUp)
            DragDropAt(global);
        return;
    }
    TControl* target = gCapture;
    if (!target) {
        const QPoint local = event->position().toPoint();
        target = ControlAtPos(local);
        if (!target)
            target = this;
    }
    const QPoint p = target->ScreenToClient(global);
    TMouseMessage m {kind, Clamp16(p.x()), Clamp16(p.y()), ShiftOf(event->modifiers(), event->buttons())};
    target->WndProc(m);
}

void TWinControl::mousePressEvent(QMouseEvent* event)
{
    Guarded([&] {
        switch (event->button()) {
        case Qt::LeftButton: RouteMouse(TMouseMessage::LButtonDown, event); break;
        case Qt::RightButton: RouteMouse(TMouseMessage::RButtonDown, event); break;
        case Qt::MiddleButton: RouteMouse(TMouseMessage::MButtonDown, event); break;
        default: break;
        }
    });
}

void TWinControl::mouseReleaseEvent(QMouseEvent* event)
{
    Guarded([&] {
        switch (event->button()) {
        case Qt::LeftButton: RouteMouse(TMouseMessage::LButtonUp, event); break;
        case Qt::RightButton: RouteMouse(TMouseMessage::RButtonUp, event); break;
        case Qt::MiddleButton: RouteMouse(TMouseMessage::MButtonUp, event); break;
        default: break;
        }
    });
}

void TWinControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    Guarded([&] {
        switch (event->button()) {
        case Qt::LeftButton: RouteMouse(TMouseMessage::LButtonDblClk, event); break;
        case Qt::RightButton: RouteMouse(TMouseMessage::RButtonDblClk, event); break;
        case Qt::MiddleButton: RouteMouse(TMouseMessage::MButtonDown, event); break;
        default: break;
        }
    });
}

void TWinControl::mouseMoveEvent(QMouseEvent* event)
{
    Guarded([&] {
        RouteMouse(TMouseMessage::MouseMove, event);
        UpdatePointerFeedback(event->position().toPoint());
    });
}

void TWinControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    Guarded([&] {
        // A control tracking the pointer by capture learns that it has left.
        TControl* c = gCapture;
        if (c && !gDrag.active && c->Parent() == this && QApplication::mouseButtons() == Qt::NoButton) {
            TMouseMessage m {TMouseMessage::MouseMove, -32768, -32768, 0};
            c->WndProc(m);
        }
    });
}

void TWinControl::UpdatePointerFeedback(QPoint local)
{
    if (!rect().contains(local))
        return;
    TControl* under = ControlAtPos(local, true);
    if (!under)
        under = this;
    TControl* shown = gCapture ? gCapture : under;
    setCursor(ScreenCursor(shown->Cursor));
    TApplication::Instance().SetHint(GetLongHint(under->Hint));
}

bool TWinControl::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        TControl* under = ControlAtPos(help->pos(), true);
        if (!under)
            under = this;
        const QString text = GetShortHint(under->Hint);
        if (under->ShowHint && !text.isEmpty()) {
            QRect area = under == this ? rect() : under->BoundsRect();
            QToolTip::showText(help->globalPos(), text, this, area);
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }
    if (e->type() == QEvent::EnabledChange)
        update();
    return QWidget::event(e);
}

// ---------------------------------------------------------------------------- TControlTiles

TControlTiles::TControlTiles()
    : tiles_(1)
{
}

void TControlTiles::Reset(QSize area, const std::vector<TGraphicControl*>& controls)
{
    cols_ = std::max(1, (area.width() + TileSize - 1) / TileSize);
    rows_ = std::max(1, (area.height() + TileSize - 1) / TileSize);
    tiles_.assign(static_cast<std::size_t>(cols_) * rows_, {});
    for (TGraphicControl* c : controls)
        Add(c, c->BoundsRect());
}

QRect TControlTiles::TileRange(const QRect& r) const
{
    // Rounded down also for negative coordinates, then clamped: what lies beyond the area counts
    // for the tiles at its edge. An empty rectangle counts as the pixel at its corner.
    auto tile = [](int v) { return v >= 0 ? v / TileSize : -((-v + TileSize - 1) / TileSize); };
    const int right = r.left() + std::max(1, r.width()) - 1;
    const int bottom = r.top() + std::max(1, r.height()) - 1;
    return QRect(QPoint(std::clamp(tile(r.left()), 0, cols_ - 1), std::clamp(tile(r.top()), 0, rows_ - 1)),
                 QPoint(std::clamp(tile(right), 0, cols_ - 1), std::clamp(tile(bottom), 0, rows_ - 1)));
}

void TControlTiles::Add(TGraphicControl* control, const QRect& bounds)
{
    const QRect range = TileRange(bounds);
    for (int y = range.top(); y <= range.bottom(); ++y)
        for (int x = range.left(); x <= range.right(); ++x)
            tiles_[static_cast<std::size_t>(y) * cols_ + x].push_back(control);
}

void TControlTiles::Remove(TGraphicControl* control, const QRect& bounds)
{
    const QRect range = TileRange(bounds);
    for (int y = range.top(); y <= range.bottom(); ++y)
        for (int x = range.left(); x <= range.right(); ++x) {
            // The order within a tile does not matter: the last one takes the place of the leaver.
            auto& tile = tiles_[static_cast<std::size_t>(y) * cols_ + x];
            const auto it = std::find(tile.begin(), tile.end(), control);
            if (it != tile.end()) {
                *it = tile.back();
                tile.pop_back();
            }
        }
}

void TControlTiles::Move(TGraphicControl* control, const QRect& from, const QRect& to)
{
    if (TileRange(from) == TileRange(to))
        return;
    Remove(control, from);
    Add(control, to);
}

void TControlTiles::Collect(const QRect& area, std::vector<TGraphicControl*>& found) const
{
    const QRect range = TileRange(area);
    for (int y = range.top(); y <= range.bottom(); ++y)
        for (int x = range.left(); x <= range.right(); ++x) {
            const auto& tile = tiles_[static_cast<std::size_t>(y) * cols_ + x];
            found.insert(found.end(), tile.begin(), tile.end());
        }
}

const std::vector<TGraphicControl*>& TControlTiles::At(QPoint p) const
{
    const QRect range = TileRange(QRect(p, QSize(1, 1)));
    return tiles_[static_cast<std::size_t>(range.top()) * cols_ + range.left()];
}

// ------------------------------------------------------------------------------ TUpdateHold

TUpdateHold::TUpdateHold(TWinControl* control)
    : control_(control)
{
    if (control_)
        control_->BeginUpdate();
}

TUpdateHold::~TUpdateHold()
{
    if (control_)
        control_->EndUpdate();
}

// ------------------------------------------------------------------------------ TApplication

TApplication& TApplication::Instance()
{
    static TApplication app;
    return app;
}

void TApplication::SetHint(const QString& hint)
{
    if (hint == hint_)
        return;
    hint_ = hint;
    if (OnHint)
        OnHint(nullptr);
}

QString GetShortHint(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString GetLongHint(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}
