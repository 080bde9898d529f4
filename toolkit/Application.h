#pragma once

#include "toolkit/Events.h"

#include <QString>

// Application-wide state: the current hint and its change event, and the commands the player starts.
class TApplication {
public:
    static TApplication& Instance();
    const QString& Hint() const { return hint_; }
    // Raises OnHint only when the text changes.
    void SetHint(const QString& hint);
    TNotifyEvent OnHint;
    // The program's title: names its window in the task bar and captions its message boxes.
    QString Title;

    // A button's or a hot key's command is about to run: raises OnCommand (the sender is the
    // button, or null for a hot key).
    void CommandStarted(TObject* sender);
    TNotifyEvent OnCommand;

private:
    QString hint_;
};

// The part of a hint before the first "|" (the tooltip), and the part after it (the hint bar).
QString GetShortHint(const QString& hint);
QString GetLongHint(const QString& hint);
