#pragma once

#include <QElapsedTimer>

// The time a game has been played, in milliseconds: it adds up only while running. The main
// window decides when it runs (the game page shows a spilled game and the window is active).
class TPlayClock {
public:
    bool Running() const { return running_.isValid(); }
    void SetRunning(bool run)
    {
        if (run == Running())
            return;
        if (run) {
            running_.start();
        } else {
            stored_ += running_.elapsed();
            running_.invalidate();
        }
    }
    qint64 ElapsedMs() const { return stored_ + (Running() ? running_.elapsed() : 0); }
    // Sets the time played so far (a restored game); a running clock goes on from there.
    void SetElapsedMs(qint64 ms)
    {
        stored_ = ms < 0 ? 0 : ms;
        if (Running())
            running_.start();
    }
    void Reset() { SetElapsedMs(0); }

private:
    qint64 stored_ = 0;
    QElapsedTimer running_; // valid while running
};
