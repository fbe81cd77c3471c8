#pragma once

#include <sys/types.h>

// The system calls a save is made of, each one virtual so that a test can make any single
// step fail as a full disk, a quota or a failing device would. Each returns what the
// system call returns and leaves errno set on failure.
class FileSystemCalls
{
public:
    virtual ~FileSystemCalls() = default;
    virtual int open(const char *path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void *data, size_t size);
    virtual int fsync(int fd);
    virtual int ftruncate(int fd, off_t size);
    virtual int close(int fd);
    virtual int rename(const char *from, const char *to);

    // The calls as the system makes them.
    static FileSystemCalls &system();
};
