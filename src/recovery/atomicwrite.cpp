#include "recovery/atomicwrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qsizetype kChunkBytes = 1 << 20;

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

void notify(const WriteStepObserver &observer, WriteStep step)
{
    if (observer)
        observer(step);
}

bool writeAll(int fd, const QByteArray &bytes, const WriteStepObserver &observer)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(qMin(kChunkBytes, bytes.size() - done)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
        notify(observer, WriteStep::WroteChunk);
    }
    return true;
}

void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString writeFileDurably(const QString &path, const QByteArray &bytes, const WriteStepObserver &observer)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray partial = target + kPartialWriteSuffix;
    const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemError("open");
    notify(observer, WriteStep::Created);
    QString error;
    if (!writeAll(fd, bytes, observer))
        error = systemError("write");
    else if (::fsync(fd) != 0)
        error = systemError("fsync");
    else
        notify(observer, WriteStep::Synced);
    if (::close(fd) != 0 && error.isEmpty())
        error = systemError("close");
    if (error.isEmpty()) {
        notify(observer, WriteStep::Closed);
        if (::rename(partial.constData(), target.constData()) != 0)
            error = systemError("rename");
    }
    if (!error.isEmpty()) {
        ::unlink(partial.constData());
        return error;
    }
    notify(observer, WriteStep::Renamed);
    syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
    notify(observer, WriteStep::FolderSynced);
    return QString();
}
