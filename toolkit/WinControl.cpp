/*
 * Makes one QWidget the host of windowless children and of child windows, and does for them the
 * painting, layout and input routing. children_ keeps joining order, graphics_ runs from bottom to
 * top, and tiles_ finds graphics by place, rebuilt on demand once it is marked stale. A child's
 * change goes through ChildAreaChanged to the underlay and to update(); paintEvent then copies
 * from the underlay or draws everything through PaintControls. Mouse events go through RouteMouse
 * to the drag in progress, the capturing control, the child under the pointer or the window
 * itself.
 */
#include "toolkit/WinControl.h"

#include "toolkit/Application.h"
#include "toolkit/Colours.h"
#include "toolkit/Cursors.h"
#include "toolkit/DragManager.h"
#include "toolkit/Errors.h"
#include "toolkit/GraphicControl.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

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

// Mouse messages carry their coordinates as short: 40000 becomes 32767 here, where a plain cast
// would wrap it to -25536, on the opposite side.
short Clamp16(int v)
{
    return static_cast<short>(std::clamp(v, -32768, 32767));
}

} // namespace

TWinControl::TWinControl(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking Qt sends moves only while a button is held, and the cursor and hint could
    // not follow a hovering pointer.
    setMouseTracking(true);
    // Qt no longer erases the window before a paint, so the painting has to cover every pixel of
    // the area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The QWidget constructor has set only Qt's side of the parenthood; a parent that is a plain
    // QWidget leaves the toolkit's side and the colour alone.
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
    // The QWidget base deletes the remaining child windows after this body. Their parent_ is null
    // by then, so their destructors do not call RemoveChild on a window already half destroyed.
    children_.clear();
    graphics_.clear();
    if (Parent())
        Parent()->RemoveChild(this);
}

// Negative sizes become 0. Only a changed size lays the siblings out again, a mere move does not;
// the size is compared after setGeometry because Qt may limit what was asked for. When the
// parent's own Realign makes the call, the nested Realign returns at once.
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

// Realign passes over hidden controls, so hiding an aligned one gives its strip to the others, and
// showing it takes the strip back.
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
    // Read before the change, as QWidget::setParent hides the widget. isHidden() tells an explicit
    // hide from merely sitting in a window that is not shown.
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
    underlay_.Drop();
    update();
}

// Paints before returning, where Invalidate only schedules a paint for the event loop.
void TWinControl::Update()
{
    if (isVisible())
        repaint();
}

// All bits of TabFocus must be present: StrongFocus passes, ClickFocus alone does not.
bool TWinControl::CanFocus() const
{
    return isVisible() && isEnabled() && (focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void TWinControl::SetFocus(Qt::FocusReason reason)
{
    FocusChild(nullptr, reason);
}

// Gives the window the keyboard focus and names the child that receives its keys; null means the
// window itself.
void TWinControl::FocusChild(TGraphicControl* child, Qt::FocusReason reason)
{
    if (child != focusedChild_) {
        if (focusedChild_)
            focusedChild_->Invalidate();
        focusedChild_ = child;
    }
    setFocus(reason);
    // Needed even when setFocus sends no event because the window already had the focus. The
    // member is read again, since handlers run by setFocus may have changed it.
    if (focusedChild_)
        focusedChild_->Invalidate();
}

// The flag lives on the top-level window, so that all controls in it agree; under a top level that
// is no TWinControl there are no cues.
bool TWinControl::FocusCues(const QWidget* control)
{
    const auto* top = control ? dynamic_cast<const TWinControl*>(control->window()) : nullptr;
    return top && top->focusCues_;
}

void TWinControl::SetFocusCues(QWidget* control, bool shown)
{
    auto* top = control ? dynamic_cast<TWinControl*>(control->window()) : nullptr;
    if (!top || top->focusCues_ == shown)
        return;
    top->focusCues_ = shown;
    if (QWidget* focused = top->focusWidget())
        focused->update();
}

void TWinControl::ShowHintUnderPointer()
{
    const QPoint global = QCursor::pos();
    TWinControl* window = nullptr;
    // The widget at the pointer may be a plain one inside ours, so its parents are climbed to the
    // nearest TWinControl. With none found the hint is cleared.
    for (QWidget* w = QApplication::widgetAt(global); w && !window; w = w->parentWidget())
        window = dynamic_cast<TWinControl*>(w);
    if (!window) {
        TApplication::Instance().SetHint(QString());
        return;
    }
    TControl* under = window->ControlAtPos(window->mapFromGlobal(global), true);
    if (!under)
        under = window;
    TApplication::Instance().SetHint(GetLongHint(under->Hint));
}

void TWinControl::SetColor(const QColor& color)
{
    color_ = color;
    underlay_.Drop();
    update();
}

void TWinControl::AddChild(TControl* child)
{
    // The numbers grow, so push_back keeps both lists sorted and RemoveChild can use a binary
    // search. After 1, 2 and 3, removing 2 and adding another gives 1, 3, 4.
    child->addOrder_ = ++added_;
    children_.push_back(child);
    if (TGraphicControl* g = child->AsGraphicControl()) {
        g->zOrder_ = ++topZ_;
        graphics_.push_back(g);
        ChildTilesChanged(g, nullptr, &g->bounds_);
        if (g->Visible())
            ChildAreaChanged(g, g->bounds_);
    }
    if (child->Align() != TAlign::alNone)
        Realign();
}

void TWinControl::RemoveChild(TControl* child)
{
    TDragManager::Instance().ReleaseCapture(child);
    // Found by when it joined, as children_ keeps that order: thousands of pieces may leave a panel.
    const auto it = std::lower_bound(children_.begin(), children_.end(), child->addOrder_,
                                     [](const TControl* c, std::int64_t order) { return c->addOrder_ < order; });
    if (it != children_.end() && *it == child)
        children_.erase(it);
    if (child == focusedChild_)
        focusedChild_ = nullptr;
    if (TGraphicControl* g = child->AsGraphicControl()) {
        // Taken off the list first, so that ChildAreaChanged finds the new top among those left
        // and treats the vanished child as a change beneath it.
        graphics_.erase(GraphicPosition(g));
        ChildTilesChanged(g, &g->bounds_, nullptr);
        if (underlay_.Top() == g)
            underlay_.SetTop(nullptr); // never to compare a new child with one that may be freed
        if (g->Visible())
            ChildAreaChanged(g, g->bounds_);
    }
    if (child->Align() != TAlign::alNone)
        Realign();
}

// Keeps the index in step with a child's bounds: a null `from` means added, a null `to` removed,
// both given moved. During a hold the index is only marked stale, so thousands of changes cost one
// rebuild.
void TWinControl::ChildTilesChanged(TGraphicControl* child, const QRect* from, const QRect* to)
{
    if (tilesStale_)
        return;
    if (updateHolds_ > 0) {
        tilesStale_ = true;
        return;
    }
    if (!from)
        tiles_.Add(child, *to);
    else if (!to)
        tiles_.Remove(child, *from);
    else
        tiles_.Move(child, *from, *to);
}

// Rebuilds a stale index from bounds_, even inside a hold; alternating changes and lookups there
// would rebuild it each time. Hidden children are indexed too, so callers must test Visible()
// themselves.
const TControlTiles& TWinControl::Tiles() const
{
    if (tilesStale_) {
        tilesStale_ = false;
        tiles_.Reset(size());
        for (TGraphicControl* c : graphics_)
            tiles_.Add(c, c->bounds_);
    }
    return tiles_;
}

// Binary search by zOrder_: the child must be on the list, and its zOrder_ must not be altered
// while it stands there, or the order the search relies on is lost.
std::vector<TGraphicControl*>::iterator TWinControl::GraphicPosition(const TGraphicControl* child)
{
    const auto it = std::lower_bound(graphics_.begin(), graphics_.end(), child->zOrder_,
                                     [](const TGraphicControl* c, std::int64_t z) { return c->zOrder_ < z; });
    Q_ASSERT(it != graphics_.end() && *it == child);
    return it;
}

void TWinControl::ChildAreaChanged(const TGraphicControl* child, const QRect& area, bool moved)
{
    if (updateHolds_ > 0) {
        // The whole window is painted afresh when the hold ends; noting each of thousands of
        // changes for the underlay would cost more than the changes themselves.
        updateHeld_ = true;
        return;
    }
    // Noted before the paint is asked for; otherwise TakesPaint would take the area for an
    // unexplained change and clear the cells beneath it.
    NoteChildArea(child, area, moved);
    update(area);
}

void TWinControl::NoteChildArea(const TGraphicControl* child, const QRect& area, bool moved)
{
    // Adding, removing or reordering children may have changed the top; a different one drops the
    // picture. After that a change of the top child leaves the cells valid, while a change of any
    // other clears those it touches.
    underlay_.SetTop(graphics_.empty() ? nullptr : graphics_.back());
    if (child == underlay_.Top())
        underlay_.Request(area, moved);
    else
        underlay_.Invalidate(area);
}

// Unlike ChildAreaChanged this does not look at the hold: the child is painted at once, even
// between BeginUpdate and EndUpdate.
void TWinControl::RepaintChild(const TGraphicControl* child)
{
    NoteChildArea(child, child->bounds_, false);
    repaint(child->bounds_);
}

void TWinControl::BeginUpdate()
{
    ++updateHolds_;
}

void TWinControl::EndUpdate()
{
    // Only the outermost end goes on: with two holds the first call leaves 1 and returns, the
    // second reaches 0. A call without a hold is ignored.
    if (updateHolds_ == 0 || --updateHolds_ > 0)
        return;
    if (updateHeld_) {
        updateHeld_ = false;
        underlay_.Drop();
        update();
    }
}

TGraphicControl* TWinControl::ControlAtPos(QPoint p, bool allowDisabled) const
{
    TGraphicControl* found = nullptr;
    // A tile can list controls that do not cover the point, and in no promised order, so bounds
    // and zOrder_ are both compared. Unless allowDisabled is set, a disabled child is looked
    // through to the one beneath.
    for (TGraphicControl* c : Tiles().At(p)) {
        if (c->Visible() && (allowDisabled || c->Enabled()) && c->bounds_.contains(p)
            && (!found || c->zOrder_ > found->zOrder_))
            found = c;
    }
    return found;
}

void TWinControl::Realign()
{
    // SetBounds on an aligned child window calls back here when its size changes; such nested
    // calls are dropped.
    if (aligning_)
        return;
    aligning_ = true;
    QRect r = AdjustClientRect();
    // Top and bottom strips take the full width, left and right what remains between them, and
    // alClient the rest. In 800 by 600, a top of 40, a bottom of 20 and a left of 100 leave the
    // client 700 by 540 at (100, 40). Controls of the same alignment stack in joining order.
    static constexpr TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft,
                                       TAlign::alRight, TAlign::alClient};
    for (TAlign a : order) {
        for (TControl* c : children_) {
            if (c->Align() != a || !c->Visible())
                continue;
            switch (a) {
            case TAlign::alTop:
                c->SetBounds(r.left(), r.top(), r.width(), c->Height());
                // The height is read again after SetBounds, so the next strip starts where this
                // control really ends.
                r.setTop(r.top() + c->Height());
                break;
            case TAlign::alBottom:
                // QRect::bottom() is the last row inside, hence the + 1: with bottom 599 and
                // height 20 the strip starts at 580.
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
                // Strips larger than the window leave a negative remainder, which becomes an empty
                // client.
                c->SetBounds(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
                break;
            case TAlign::alNone:
                break;
            }
        }
    }
    aligning_ = false;
}

// A toggle: the first call shows the frame, a second with exactly the same rectangle removes it.
// Frames are never part of the underlay picture, so the area is requested as a move on top.
void TWinControl::DrawFocusRect(const QRect& rect)
{
    const auto it = std::find(focusRects_.begin(), focusRects_.end(), rect);
    if (it != focusRects_.end())
        focusRects_.erase(it);
    else
        focusRects_.push_back(rect);
    underlay_.Request(rect, true);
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

void TWinControl::PaintControls(QPainter& painter, const QRect& area, const TGraphicControl* skip)
{
    Guarded([&] { PaintWindow(painter); });
    // The children near the area, bottom first.
    std::vector<TGraphicControl*> near;
    Tiles().Collect(area, near);
    std::sort(near.begin(), near.end(),
              [](const TGraphicControl* a, const TGraphicControl* b) { return a->zOrder_ < b->zOrder_; });
    // A control can be collected more than once; sorting by zOrder_ has put its repeats side by
    // side, and without this it would be painted twice.
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (TGraphicControl* c : near) {
        const QRect r = c->BoundsRect();
        if (c == skip || !c->Visible() || !r.intersects(area))
            continue;
        Guarded([&] { c->PaintArea(painter, r.intersected(area)); });
    }
}

void TWinControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    TGraphicControl* top = graphics_.empty() ? nullptr : graphics_.back();
    underlay_.SetTop(top);
    // The picture is made only for a surface it can be copied onto pixel for pixel.
    const QPaintDevice* surface = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    // At a pixel ratio of 2, or under a scaling transform, one picture pixel would not match one
    // surface pixel, so such paints draw everything directly.
    const bool plain = surface && surface->devType() == QInternal::Image && surface->devicePixelRatio() == 1
        && painter.deviceTransform().type() <= QTransform::TxTranslate;
    // TakesPaint must stay first in the condition: it uses up the announced areas and clears
    // outdated cells even when the surface is not plain.
    if (underlay_.TakesPaint(event->region()) && plain) {
        // Drawn into the picture with the state a painter on this window starts with.
        const QPen pen = painter.pen();
        const QBrush brush = painter.brush();
        const QFont font = painter.font();
        const QBrush background = painter.background();
        const Qt::BGMode backgroundMode = painter.backgroundMode();
        const Qt::LayoutDirection direction = painter.layoutDirection();
        const QPainter::RenderHints hints = painter.renderHints();
        underlay_.Paint(painter, event->region(), *this, static_cast<const QImage*>(surface)->format(),
                        [&](QPainter& canvas, const QRect& r) {
                            canvas.save();
                            canvas.setPen(pen);
                            canvas.setBrush(brush);
                            canvas.setFont(font);
                            canvas.setBackground(background);
                            canvas.setBackgroundMode(backgroundMode);
                            canvas.setLayoutDirection(direction);
                            canvas.setRenderHints(hints);
                            // PaintWindow fills the whole window; without the clip it would wipe
                            // cells of the picture that are already valid.
                            canvas.setClipRect(r);
                            PaintControls(canvas, r, top);
                            canvas.restore();
                        });
        // The top child, left out of the picture, is drawn live over the copy.
        if (top && top->Visible() && top->bounds_.intersects(area))
            Guarded([&] { top->PaintArea(painter, top->bounds_.intersected(area)); });
    } else {
        PaintControls(painter, area, nullptr);
    }
    if (!focusRects_.empty()) {
        // A dotted frame that inverts what lies beneath, so it stays visible on any picture.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(clWhite);
        pen.setStyle(Qt::DotLine);
        pen.setWidth(1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen covers one pixel more than the rectangle's size: a 10 by 10 frame is
        // drawn as 9 by 9 to stay inside the area that DrawFocusRect repaints.
        for (const QRect& r : focusRects_)
            painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TWinControl::resizeEvent(QResizeEvent*)
{
    tilesStale_ = true; // laid out afresh for the new size when next needed
    underlay_.Drop();
    Guarded([&] {
        // Laid out before OnResize, so that the handler sees the children at their new bounds.
        Realign();
        if (OnResize)
            OnResize(this);
    });
}

void TWinControl::RouteMouse(TMouseMessage::Kind kind, QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    TDragManager& drag = TDragManager::Instance();
    // A drag takes all mouse input: moves and the left release drive it, anything else is
    // swallowed.
    if (drag.Dragging()) {
        if (kind == TMouseMessage::MouseMove)
            drag.DragMoveTo(global);
        else if (kind == TMouseMessage::LButtonUp)
            drag.DragDropAt(global);
        return;
    }
    TControl* target = drag.Capture();
    if (!target) {
        const QPoint local = event->position().toPoint();
        target = ControlAtPos(local);
        if (!target)
            target = this;
    }
    // Converted from global coordinates, because a capturing control need not belong to the window
    // that got the event.
    const QPoint p = target->ScreenToClient(global);
    // On a release Qt's buttons() no longer holds the released button, so LButtonUp comes without
    // ssLeft.
    TMouseMessage m {kind, Clamp16(p.x()), Clamp16(p.y()), ShiftOf(event->modifiers(), event->buttons())};
    target->WndProc(m);
}

void TWinControl::RouteButton(QMouseEvent* event, TMouseMessage::Kind left, TMouseMessage::Kind right,
                              TMouseMessage::Kind middle)
{
    Guarded([&] {
        switch (event->button()) {
        case Qt::LeftButton: RouteMouse(left, event); break;
        case Qt::RightButton: RouteMouse(right, event); break;
        case Qt::MiddleButton: RouteMouse(middle, event); break;
        default: break;
        }
    });
}

void TWinControl::mousePressEvent(QMouseEvent* event)
{
    SetFocusCues(this, false);
    RouteButton(event, TMouseMessage::LButtonDown, TMouseMessage::RButtonDown, TMouseMessage::MButtonDown);
}

void TWinControl::mouseReleaseEvent(QMouseEvent* event)
{
    RouteButton(event, TMouseMessage::LButtonUp, TMouseMessage::RButtonUp, TMouseMessage::MButtonUp);
}

// Qt sends press, release, double click, release: this event stands in place of the second press.
void TWinControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A middle double click is a second press: the middle button has no double-click message.
    RouteButton(event, TMouseMessage::LButtonDblClk, TMouseMessage::RButtonDblClk, TMouseMessage::MButtonDown);
}

void TWinControl::mouseMoveEvent(QMouseEvent* event)
{
    Guarded([&] {
        // Routed first, so that the cursor and hint reflect any capture or cursor the handler has
        // just changed.
        RouteMouse(TMouseMessage::MouseMove, event);
        UpdatePointerFeedback(event->position().toPoint());
    });
}

void TWinControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    Guarded([&] {
        // A control tracking the pointer by capture learns that it has left.
        const TDragManager& drag = TDragManager::Instance();
        TControl* c = drag.Capture();
        // With a button held Qt keeps sending moves to this window, so only a capture without
        // buttons needs telling. The coordinates below are the lowest a message can carry.
        if (c && !drag.Dragging() && c->Parent() == this && QApplication::mouseButtons() == Qt::NoButton) {
            TMouseMessage m {TMouseMessage::MouseMove, -32768, -32768, 0};
            c->WndProc(m);
        }
    });
}

void TWinControl::keyPressEvent(QKeyEvent* event)
{
    TGraphicControl* child = focusedChild_;
    // Keys the child cannot take, or leaves untaken below, go to QWidget, which passes them on to
    // the parent widget.
    if (!child || !hasFocus() || !child->CanFocus()) {
        QWidget::keyPressEvent(event);
        return;
    }
    bool taken = false;
    // The key may run a command that hides this window or frees the child: the child is not
    // touched after it.
    Guarded([&] { taken = child->KeyDown(*event); });
    if (taken)
        SetFocusCues(this, true);
    else
        QWidget::keyPressEvent(event);
}

void TWinControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (focusedChild_)
        focusedChild_->Invalidate();
}

// focusedChild_ is kept, so the same child gets the keys again if the focus comes back by Qt's own
// means.
void TWinControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (focusedChild_)
        focusedChild_->Invalidate();
}

void TWinControl::UpdatePointerFeedback(QPoint local)
{
    // With a button held, moves also arrive from outside the window; cursor and hint then stay as
    // they are.
    if (!rect().contains(local))
        return;
    TControl* under = ControlAtPos(local, true);
    if (!under)
        under = this;
    TControl* capture = TDragManager::Instance().Capture();
    // The cursor follows the capturing control, the hint the control actually under the pointer.
    TControl* shown = capture ? capture : under;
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
            // Qt hides the tip once the pointer leaves this area, so one child's text does not
            // linger over its neighbour.
            QRect area = under == this ? rect() : under->BoundsRect();
            QToolTip::showText(help->globalPos(), text, this, area);
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }
    // Disabling a parent disables this window without a call to SetEnabled; this event still
    // brings the repaint.
    if (e->type() == QEvent::EnabledChange)
        update();
    return QWidget::event(e);
}
