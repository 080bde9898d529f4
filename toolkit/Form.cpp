#include "toolkit/Form.h"

#include "toolkit/Errors.h"

#include <QCloseEvent>
#include <QEventLoop>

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
