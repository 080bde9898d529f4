#pragma once

#include "app/AutoSaveSlot.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

// The player's own files live in one folder (QStandardPaths::AppDataLocation unless given).
// Returns the folder, made if missing, or "" when it cannot be made or written to.
QString UserDataFolder(const QString& folder = QString());

// Renames a file that cannot be used to a free name beside it ("<name>.damaged-<date>-<time>",
// numbered when taken), never deleting anything. Returns the new path, or "" when the rename failed.
QString SetFileAside(const QString& path);

// Keeps the held game in a file of its own: written a few seconds after the last change, and at
// once when asked (on quitting). The game itself is written by the owner's `write`; `held` says
// whether there is a game to keep, `busy` that the player is in the middle of something (a drag)
// that a write must not interrupt. The file is this running copy's own (TAutoSaveSlot).
//
// A write that fails leaves the file before it whole and is tried again at the next change; each
// kind of failure is told once (through `failed`), until a write succeeds again.
class TAutoSave : public QObject {
    Q_OBJECT
public:
    struct TCallbacks {
        std::function<void(const QString& path)> write; // throws on failure
        std::function<bool()> held;
        std::function<bool()> busy;
        std::function<void(const QString& error)> failed; // a write or removal went wrong
    };

    // `folder` as UserDataFolder gives it; "" switches the autosave off.
    TAutoSave(const QString& folder, TCallbacks callbacks, QObject* parent = nullptr);

    static constexpr int DefaultDelayMs = 3000;
    // The file of a copy running alone.
    static QString FileNameIn(const QString& folder) { return TAutoSaveSlot::FileNameIn(folder); }

    bool Enabled() const { return !folder_.isEmpty(); }
    // The file this copy writes; "" until it has taken one.
    QString FileName() const { return slot_.FileName(); }
    bool Exists() const;
    // Start-up: takes the most recent game that no running copy holds (TAutoSaveSlot), which
    // this copy then keeps writing; "" when there is none.
    QString TakeLeftGame() { return Enabled() ? slot_.TakeLeftGame() : QString(); }

    // A change of the game: the next write comes a few seconds after the last change, and never
    // sooner after the previous write than a multiple of what that write cost.
    void Schedule();
    bool Pending() const { return timer_.isActive(); }
    // Writes the held game now, or removes the file when no game is held; the timer stops. False
    // when the write failed; a failure is told through `failed` only when `tell` and of a kind
    // not told yet. LastError() says what failed.
    bool SaveNow(bool tell = true);
    QString LastError() const { return lastError_; }
    void Remove();
    // Stops a pending write (the file on disk already holds the game).
    void Cancel() { timer_.stop(); }

    int DelayMs = DefaultDelayMs;

private:
    void Tick();
    void Failed(const QString& kind, const QString& error, bool tell);

    QString folder_;
    TAutoSaveSlot slot_;
    TCallbacks callbacks_;
    QTimer timer_;
    qint64 lastCostMs_ = 0;
    QElapsedTimer sinceWrite_;
    QString lastError_;
    QSet<QString> told_; // the kinds of failure told since the last write that worked
};
