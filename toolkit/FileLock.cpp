/*
 * Keeps an exclusive flock on a descriptor that the first TryLock opens and the destructor closes,
 * so Lock can poll through TryLock and a lock can be retaken after Unlock without opening the file
 * again.
 */
#include "toolkit/FileLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFileLock::TFileLock(const QString& path)
    : path_(path)
{
}

TFileLock::~TFileLock()
{
    Unlock();
    if (fd_ >= 0)
        ::close(fd_);
}

bool TFileLock::TryLock()
{
    if (locked_)
        return true;
    if (fd_ < 0)
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return false;
    int result;
    do
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    // Without locks on the file system (ENOLCK, EOPNOTSUPP) there is nothing to keep apart.
    locked_ = result == 0 || (errno != EWOULDBLOCK && errno != EAGAIN);
    return locked_;
}

bool TFileLock::Lock(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!TryLock()) {
        // No descriptor means the open failed, which ends the wait at once. The deadline is looked
        // at only after a try, so a timeout of 0 still makes one.
        if (fd_ < 0 || deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

void TFileLock::Unlock()
{
    if (locked_ && fd_ >= 0)
        ::flock(fd_, LOCK_UN);
    locked_ = false;
}
