#pragma once

#include <cerrno>
#include <unistd.h>

// A file descriptor of the system's own calls, closed however the code that opened it ends.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd)
        : fd_(fd)
    {
    }
    ~TFileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Get() const { return fd_; }
    // Closes it now: 0, or the errno of a failed close (NFS, for one, reports a failed write only
    // there).
    int Close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int fd_;
};
