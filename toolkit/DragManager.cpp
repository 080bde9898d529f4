#include "toolkit/DragManager.h"

#include "toolkit/GraphicControl.h"
#include "toolkit/WinControl.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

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

// The control that takes a drag at a screen point: the topmost enabled windowless child of the
// window control under the point, or that window control itself.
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

} // namespace

TDragManager& TDragManager::Instance()
{
    static TDragManager manager;
    return manager;
}

void TDragManager::ReleaseCapture(const TControl* control)
{
    if (capture_ == control)
        capture_ = nullptr;
}

TControl* TDragManager::LiveDragSource() const
{
    return drag_.sourceObject ? drag_.source : nullptr;
}

void TDragManager::EndDrag()
{
    if (drag_.cursorPushed)
        QGuiApplication::restoreOverrideCursor();
    drag_ = DragState();
}

bool TDragManager::AskDragOver(TControl* target, QPoint local) const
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

void TDragManager::BeginDrag(TControl* source)
{
    EndDrag();
    capture_ = nullptr;
    drag_.active = true;
    drag_.source = source;
    drag_.sourceObject = source->AsObject();
    drag_.dragCursor = source->DragCursor;
    DragMoveTo(QCursor::pos());
}

void TDragManager::DragMoveTo(QPoint global)
{
    QPoint local;
    TControl* target = FindDragTarget(global, local);
    const bool accept = AskDragOver(target, local);
    if (!drag_.active)
        return;
    const QCursor cursor = ScreenCursor(accept ? drag_.dragCursor : crNoDrop);
    if (drag_.cursorPushed) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        drag_.cursorPushed = true;
    }
}

void TDragManager::DragDropAt(QPoint global)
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

void TDragManager::Forget(const TControl* control)
{
    if (capture_ == control)
        capture_ = nullptr;
    if (drag_.source == control)
        EndDrag();
}
