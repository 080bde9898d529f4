#pragma once

#include <QPointer>

class TWinControl;

// Holds a window control's updates (BeginUpdate) for its lifetime; a null control is ignored.
class TUpdateHold {
public:
    explicit TUpdateHold(TWinControl* control);
    ~TUpdateHold();
    TUpdateHold(const TUpdateHold&) = delete;
    TUpdateHold& operator=(const TUpdateHold&) = delete;

private:
    QPointer<TWinControl> control_;
};
