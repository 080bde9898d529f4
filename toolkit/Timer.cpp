/*
 * Passes each QTimer timeout to OnTimer when one is set; enabling a running timer returns early,
 * so its current period is not restarted.
 */
#include "toolkit/Timer.h"

#include "toolkit/Errors.h"

TTimer::TTimer(QObject* owner)
    : QObject(owner)
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        Guarded([&] {
            if (OnTimer)
                OnTimer(this);
        });
    });
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == timer_.isActive())
        return;
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}
