#pragma once

#include <QString>

// An advisory lock on a file of its own (flock), so that two running copies of the game do not
// write the same file. The system lets go of it when the process ends, however it ends, so a
// crash leaves no stale lock behind. The lock file itself is never removed: another process may
// hold it open, and removing it would let a third lock a new file of the same name.
class TFileLock {
public:
    explicit TFileLock(const QString& path);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Takes the lock if no one holds it; false at once otherwise, or when the file cannot be
    // made. A file system that keeps no locks at all grants every lock.
    bool TryLock();
    // Takes the lock, waiting up to `timeoutMs` for another holder to let go of it.
    bool Lock(int timeoutMs);
    void Unlock();
    bool Locked() const { return locked_; }
    // The lock file could be opened: a failed lock is then another holder's, not the folder's.
    bool Opened() const { return fd_ >= 0; }
    QString FileName() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
    bool locked_ = false;
};
