#pragma once

#include "toolkit/FileLock.h"

#include <QString>

#include <memory>

// The autosave file a running copy of the game writes. A copy alone writes "autosave.puz"; a copy
// started while another one runs takes "autosave-2.puz", "autosave-3.puz" and so on. A copy holds
// its file under a lock (".<file>.lock") from the moment it takes it until it ends, so that no other
// copy writes it or restores the game in it; a copy that ends, or dies, leaves its game for a
// later start.
class TAutoSaveSlot {
public:
    explicit TAutoSaveSlot(const QString& folder);

    // The file of slot `number` (1 for "autosave.puz").
    static QString FileNameIn(const QString& folder, int number = 1);

    // Takes the most recently written game that no running copy holds and gives its file; "" when
    // there is none. Once a file is taken, gives that file if it holds a game, else "".
    QString TakeLeftGame();
    // The file this copy writes, taken the first time: one that holds no game and that no other
    // copy holds. "" when none can be taken (the folder refuses the lock files).
    QString Take();
    // "" until a file is taken.
    QString FileName() const { return number_ > 0 ? FileNameIn(folder_, number_) : QString(); }

private:
    bool TryTake(int number);

    QString folder_;
    int number_ = 0;
    std::unique_ptr<TFileLock> lock_;
};
