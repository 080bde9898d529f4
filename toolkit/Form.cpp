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
