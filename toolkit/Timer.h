#pragma once

#include "toolkit/Events.h"

#include <QTimer>

// A message-driven timer on the GUI thread; its handler runs through the error guard.
class TTimer : public QObject, public TObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* owner = nullptr);

    int Interval() const { return timer_.interval(); }
    void SetInterval(int ms) { timer_.setInterval(ms); }
    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool enabled);

    int Tag = 0;
    TNotifyEvent OnTimer;

private:
    QTimer timer_;
};
