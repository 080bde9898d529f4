#pragma once

class TGameSession;

// Marks a command that may replace the held game (a new picture, a restored game, a cut again, a
// spill over a game in play, a level): the outermost one keeps the game for Ctrl+Z, which a
// command that fails leaves as it was.
class TGameReplace {
public:
    explicit TGameReplace(TGameSession& session);
    ~TGameReplace();
    TGameReplace(const TGameReplace&) = delete;
    TGameReplace& operator=(const TGameReplace&) = delete;

private:
    TGameSession& session_;
    int exceptions_;
};
