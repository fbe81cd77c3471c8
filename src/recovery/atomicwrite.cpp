/*
 * Replaces a file in one step by way of a ".partial" neighbour. The bytes are written, flushed and
 * closed first, then renamed over the target, and last the folder is flushed. Each step runs only
 * if those before it succeeded, and the first failure comes back as text built from errno.
 */
#include "recovery/atomicwrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qsizetype kChunkBytes = 1 << 20;

// Reads errno, so it must be called before another system call can overwrite it.
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeAll(FileSystemCalls &calls, int fd, const QByteArray &bytes)
{
    // A write may take fewer bytes than asked, so done advances by what was accepted. With full
    // writes, 2,621,440 bytes go out as 1,048,576 twice and then 524,288; empty input succeeds
    // without a call.
    for (qsizetype done = 0; done < bytes.size();) {
        const size_t chunk = size_t(qMin(kChunkBytes, bytes.size() - done));
        const ssize_t written = calls.write(fd, bytes.constData() + done, chunk);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Closes fd on every path, and a close error never replaces an earlier one.
QString writeAndClose(FileSystemCalls &calls, int fd, const QByteArray &bytes)
{
    QString error;
    if (!writeAll(calls, fd, bytes))
        error = systemError("write");
    else if (calls.fsync(fd) != 0)
        error = systemError("fsync");
    // A network file system may report a failed write only when the file is closed.
    if (calls.close(fd) != 0 && error.isEmpty())
        error = systemError("close");
    return error;
}

QString syncFolder(FileSystemCalls &calls, const QString &folder)
{
    const int fd = calls.open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return systemError("open folder");
    const QString error = calls.fsync(fd) == 0 ? QString() : systemError("fsync folder");
    calls.close(fd);
    return error;
}

} // namespace

QString writeFileDurably(const QString &path, const QByteArray &bytes, FileSystemCalls &calls)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray partial = target + kPartialWriteSuffix;
    const int fd = calls.open(partial.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemError("open");
    QString error = writeAndClose(calls, fd, bytes);
    if (error.isEmpty() && calls.rename(partial.constData(), target.constData()) != 0)
        error = systemError("rename");
    if (!error.isEmpty()) {
        ::unlink(partial.constData());
        return error;
    }
    // The new file is already in place here, so an error from this step does not mean the old one
    // was kept.
    return syncFolder(calls, QFileInfo(path).absolutePath());
}
