#pragma once

#include "app/FormMain.h"

#include <exception>

// Marks a command that may replace the held game (a new picture, a restored game, a cut again, a
// spill over a game in play, a level): the outermost one keeps the game for Ctrl+Z, which a
// command that fails leaves as it was.
class TGameReplace {
public:
    explicit TGameReplace(TFormMain& form)
        : form_(form)
        , exceptions_(std::uncaught_exceptions())
    {
        form_.BeginReplace();
    }
    ~TGameReplace() { form_.EndReplace(std::uncaught_exceptions() == exceptions_); }
    TGameReplace(const TGameReplace&) = delete;
    TGameReplace& operator=(const TGameReplace&) = delete;

private:
    TFormMain& form_;
    int exceptions_;
};
