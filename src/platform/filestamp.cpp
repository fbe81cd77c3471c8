/*
 * Takes a file's device, inode, size and modification time from the system, by path or by open
 * descriptor. Both routes fill the stamp through stampOf, so their results are comparable; a
 * failed query gives std::nullopt.
 */
#include "platform/filestamp.h"

#include "platform/filenames.h"

#include <sys/stat.h>

namespace {

FileStamp stampOf(const struct stat &info)
{
    FileStamp stamp;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return stamp;
}

} // namespace

std::optional<FileStamp> FileStamp::of(const QString &path)
{
    // stat follows symbolic links, so the stamp describes the target.
    struct stat info;
    if (::stat(FileNames::toNative(path).constData(), &info) != 0)
        return std::nullopt;
    return stampOf(info);
}

std::optional<FileStamp> FileStamp::ofDescriptor(int descriptor)
{
    struct stat info;
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0)
        return std::nullopt;
    return stampOf(info);
}
