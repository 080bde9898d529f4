#include "toolkit/Form.h"

#include "toolkit/Application.h"
#include "toolkit/Errors.h"
#include "toolkit/GraphicControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QWindowStateChangeEvent>

TForm::TForm(QWidget* parent, Qt::WindowFlags flags)
    : TWinControl(parent)
{
    setWindowFlags(flags | Qt::Window);
}

void TForm::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    QObject::connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    setWindowModality(Qt::NonModal);
}

void TForm::SetTabOrder(const std::vector<TControl*>& order)
{
    tabOrder_.clear();
    for (TControl* control : order)
        tabOrder_.emplace_back(control->AsObject());
    lost_ = nullptr;
}

TControl* TForm::At(int index) const
{
    QObject* object = tabOrder_[static_cast<std::size_t>(index)].data();
    if (auto* window = qobject_cast<TWinControl*>(object))
        return window;
    return qobject_cast<TGraphicControl*>(object);
}

int TForm::IndexOf(const TControl* control) const
{
    if (!control)
        return -1;
    for (int i = 0; i < static_cast<int>(tabOrder_.size()); ++i)
        if (At(i) == control)
            return i;
    return -1;
}

TControl* TForm::FocusedControl() const
{
    auto* window = dynamic_cast<TWinControl*>(QApplication::focusWidget());
    if (!window || window->window() != this)
        return nullptr;
    TControl* focused = window->FocusedChild() ? static_cast<TControl*>(window->FocusedChild()) : window;
    return IndexOf(focused) >= 0 ? focused : nullptr;
}

bool TForm::SelectNext(bool forward)
{
    const int count = static_cast<int>(tabOrder_.size());
    int from = IndexOf(FocusedControl());
    if (from < 0 && lost_)
        from = IndexOf(dynamic_cast<TControl*>(lost_.data()));
    for (int step = 1; step <= count; ++step) {
        // With no control to start from, forwards begins at the first and backwards at the last.
        const int index = from < 0 ? (forward ? step - 1 : count - step)
                                   : ((from + (forward ? step : -step)) % count + count) % count;
        TControl* control = At(index);
        if (!control || !control->CanFocus())
            continue;
        lost_ = nullptr;
        SetFocusCues(this, true);
        control->SetFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The control in attention speaks in the hint bar, as the one under the pointer does.
        TApplication::Instance().SetHint(GetLongHint(control->Hint));
        return true;
    }
    return false;
}

bool TForm::focusNextPrevChild(bool next)
{
    if (tabOrder_.empty())
        return TWinControl::focusNextPrevChild(next);
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != this && isAncestorOf(focused) && !focused->isVisible()) {
        // Asked because the focused control's page was hidden, not by a key: the focus is kept by
        // the window itself, with nothing framed, until the player moves it on.
        auto* window = dynamic_cast<TWinControl*>(focused);
        TControl* gone = window && window->FocusedChild() ? static_cast<TControl*>(window->FocusedChild()) : window;
        if (IndexOf(gone) >= 0)
            lost_ = gone->AsObject();
        FocusChild(nullptr, Qt::OtherFocusReason);
        return true;
    }
    bool moved = false;
    Guarded([&] { moved = SelectNext(next); });
    return moved;
}

void TForm::showEvent(QShowEvent* event)
{
    TWinControl::showEvent(event);
    if (event->spontaneous())
        return;
    Guarded([&] {
        if (OnShow)
            OnShow(this);
    });
    CheckDeviceRatio();
}

bool TForm::event(QEvent* event)
{
    const bool done = TWinControl::event(event);
    // Qt before 6.6 tells a window's widgets of a new screen only; later ones also of a new ratio.
    if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        || event->type() == QEvent::DevicePixelRatioChange
#endif
    )
        CheckDeviceRatio();
    return done;
}

void TForm::CheckDeviceRatio()
{
    if (!isVisible() || devicePixelRatio() == deviceRatio_)
        return;
    deviceRatio_ = devicePixelRatio();
    Guarded([&] {
        if (OnDeviceRatioChange)
            OnDeviceRatioChange(this);
    });
}

void TForm::hideEvent(QHideEvent* event)
{
    TWinControl::hideEvent(event);
    if (event->spontaneous())
        return;
    Guarded([&] {
        if (OnHide)
            OnHide(this);
    });
}

void TForm::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    Guarded([&] {
        if (OnCloseQuery)
            OnCloseQuery(this, canClose);
    });
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TForm::changeEvent(QEvent* event)
{
    TWinControl::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Back from the task bar: the pointer may now lie over anything, or over nothing of ours.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized())
        Guarded([] { ShowHintUnderPointer(); });
}
