#pragma once

#include "toolkit/Object.h"

#include <QString>

class TForm;
class TLabel;
class TPanel;
class TTimer;

// The hint bar at the bottom of the main window: the long part of the current hint slides into it
// from the right in shrinking steps. Its panel, label and timer belong to the window.
//
// It speaks of what lies under the pointer, or, where that has no hint, of what has just happened
// on the page (Say): such a message stays, also when the pointer moves over places without a hint,
// and comes back when the pointer leaves a control with one, until EndMessage. The window ends it
// when the player starts something new: a command, another page, a new picture.
class THintBar {
public:
    // Makes the bar at the bottom of `form`. The bar is bottom-most, so it must be the form's first
    // bottom-aligned child.
    explicit THintBar(TForm* form);
    // Lets go of the timer, which outlives it, and of the application's events, which lead to it.
    ~THintBar();
    THintBar(const THintBar&) = delete;
    THintBar& operator=(const THintBar&) = delete;

    TPanel* PanelHints() const { return panelHints_; }
    TLabel* LabelHint() const { return labelHint_; }
    TTimer* TimerHint() const { return timerHint_; }

    // Empties the bar: the label shrinks to nothing.
    void Reset();
    // Slides `text` in from the right, as a new hint does; a slide under way starts again.
    void Slide(const QString& text);
    // Shows `text` across the whole bar at once and paints it now: for a wait that blocks the
    // event loop. ClearText() takes the text away again, for what the bar has to say now.
    void ShowAtOnce(const QString& text);
    void ClearText();

    // A message of what has just happened on the page; it slides in now.
    void Say(const QString& text);
    void EndMessage();

    // The application's hint changed: its long part slides in, or the message where it is empty.
    void ShowHintText(TObject* sender);
    // One step of the slide.
    void TimerHintTimer(TObject* sender);

private:
    // What the bar has to say: the hint under the pointer, else the message.
    QString Current() const;

    QString message_;
    TPanel* panelHints_ = nullptr;
    TLabel* labelHint_ = nullptr;
    TTimer* timerHint_ = nullptr;
};
