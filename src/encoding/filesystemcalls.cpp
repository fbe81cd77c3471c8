/*
 * Forwards each step of a save straight to the POSIX call of the same name, leaving retries and
 * short writes to the caller.
 */
#include "encoding/filesystemcalls.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int FileSystemCalls::open(const char *path, int flags, mode_t mode)
{
    // Added whatever the caller passes, so a program started meanwhile does not inherit the
    // descriptor.
    return ::open(path, flags | O_CLOEXEC, mode);
}

ssize_t FileSystemCalls::write(int fd, const void *data, size_t size)
{
    return ::write(fd, data, size);
}

int FileSystemCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int FileSystemCalls::ftruncate(int fd, off_t size)
{
    return ::ftruncate(fd, size);
}

int FileSystemCalls::close(int fd)
{
    return ::close(fd);
}

int FileSystemCalls::rename(const char *from, const char *to)
{
    return ::rename(from, to);
}

FileSystemCalls &FileSystemCalls::system()
{
    // Built on the first call and shared by every caller; it has no data members.
    static FileSystemCalls calls;
    return calls;
}
