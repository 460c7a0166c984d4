#pragma once
// A file descriptor that is closed when it goes out of scope.
#include <unistd.h>

struct PosixFd {
    int fd = -1;
    explicit PosixFd(int f) : fd(f) {}
    ~PosixFd() { if (fd >= 0) ::close(fd); }
    PosixFd(const PosixFd&) = delete;
    PosixFd& operator=(const PosixFd&) = delete;
    int release() { const int f = fd; fd = -1; return f; }
};
