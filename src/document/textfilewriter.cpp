#include "document/textfilewriter.h"

#include "document/fileidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Problem = WriteResult::Problem;

WriteResult failure(int errorNumber, Problem fallback = Problem::Failed)
{
    WriteResult result;
    switch (errorNumber) {
    case ENOSPC: result.problem = Problem::DiskFull; break;
    case EDQUOT: result.problem = Problem::Quota; break;
    case EIO: result.problem = Problem::IoError; break;
    default: result.problem = fallback; break;
    }
    result.errorString = qt_error_string(errorNumber);
    return result;
}

bool cannotCreateIn(int errorNumber)
{
    return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
}

// No write permission bit set: read-only by its owner's intent, even to the superuser,
// whom the system would let replace it.
bool hasNoWriteBit(mode_t mode)
{
    return !(mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

// The file a save writes: the target of a symbolic link, else the path itself.
QString fileToWrite(const QString &path)
{
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : QString();
    return target.isEmpty() ? info.absoluteFilePath() : target;
}

class SafeWrite
{
public:
    SafeWrite(FileSystemCalls &calls, const QString &path) : m_calls(calls), m_path(path) {}
    WriteResult run(const QByteArray &bytes);

private:
    WriteResult replace(const std::optional<FileIdentity> &identity, const QByteArray &bytes);
    WriteResult rewriteInPlace(const QByteArray &bytes);
    WriteResult keepCopy(const QByteArray &old);
    WriteResult overwrite(const QByteArray &bytes);
    WriteResult finishNewFile(int fd, const QString &name, const QByteArray &bytes);
    int createBeside(const QString &folder, const QString &stem, mode_t mode, QString &name);
    bool writeAll(int fd, const QByteArray &bytes);
    bool syncFolder(const QString &folder);
    QByteArray native(const QString &name) const { return QFile::encodeName(name); }

    FileSystemCalls &m_calls;
    QString m_path;
    QString m_copy;
};

WriteResult SafeWrite::run(const QByteArray &bytes)
{
    const QFileInfo info(m_path);
    if (info.isDir())
        return {Problem::Folder, QString(), QString()};
    if (!info.exists()) {
        if (!QFileInfo(info.absolutePath()).isDir())
            return {Problem::FolderMissing, QString(), QString()};
        return replace(std::nullopt, bytes);
    }
    if (!info.isFile())
        return {Problem::NotAFile, QString(), QString()};
    const std::optional<FileIdentity> identity = FileIdentity::of(native(m_path));
    if (!identity)
        return failure(errno);
    if (hasNoWriteBit(identity->mode))
        return {Problem::ReadOnlyFile, QString(), QString()};
    if (::access(native(m_path).constData(), W_OK) != 0)
        return failure(errno, Problem::ReadOnlyFile);
    // Replacing one name of a hard-linked file would split it from its other names.
    if (identity->links > 1)
        return rewriteInPlace(bytes);
    return replace(identity, bytes);
}

// The temporary file takes the old file's identity, then its place.
WriteResult SafeWrite::replace(const std::optional<FileIdentity> &identity, const QByteArray &bytes)
{
    const QFileInfo info(m_path);
    QString temporary;
    // A new file gets the mode the user's umask gives; an existing one's is copied later.
    const int fd = createBeside(info.absolutePath(), u'.' + info.fileName(), identity ? 0600 : 0666, temporary);
    if (fd < 0) {
        if (identity && cannotCreateIn(errno))
            return rewriteInPlace(bytes);
        return failure(errno, cannotCreateIn(errno) ? Problem::FolderNotWritable : Problem::Failed);
    }
    if (identity && !identity->applyTo(fd)) {
        m_calls.close(fd);
        ::unlink(native(temporary).constData());
        return rewriteInPlace(bytes);
    }
    WriteResult result = finishNewFile(fd, temporary, bytes);
    if (!result.ok())
        return result;
    if (m_calls.rename(native(temporary).constData(), native(m_path).constData()) != 0) {
        result = failure(errno);
        ::unlink(native(temporary).constData());
        return result;
    }
    // Until the folder is synced, a crash may bring back the old name's old file.
    if (!syncFolder(info.absolutePath()))
        return failure(errno);
    return {};
}

// Writes, syncs and closes a file made by createBeside; on failure removes it.
WriteResult SafeWrite::finishNewFile(int fd, const QString &name, const QByteArray &bytes)
{
    bool written = writeAll(fd, bytes) && m_calls.fsync(fd) == 0;
    int errorNumber = errno;
    // close() is checked too: a network file system may report a failed write only here.
    if (m_calls.close(fd) != 0 && written) {
        written = false;
        errorNumber = errno;
    }
    if (written)
        return {};
    ::unlink(native(name).constData());
    return failure(errorNumber);
}

WriteResult SafeWrite::rewriteInPlace(const QByteArray &bytes)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(EIO);
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(EIO);
    file.close();
    if (WriteResult kept = keepCopy(old); !kept.ok())
        return kept;
    WriteResult result = overwrite(bytes);
    // Put the old content back from memory; the copy on disk is for a crash meanwhile.
    if (!result.ok() && !overwrite(old).ok())
        result.keptCopy = m_copy;
    if (result.keptCopy.isEmpty())
        ::unlink(native(m_copy).constData());
    return result;
}

// The old content, synced, beside the file or else in the user's cache folder.
WriteResult SafeWrite::keepCopy(const QByteArray &old)
{
    const QFileInfo info(m_path);
    QString folder = info.absolutePath();
    const QString stem = u'.' + info.fileName() + QStringLiteral(".before-save");
    int fd = createBeside(folder, stem, 0600, m_copy);
    if (fd < 0 && cannotCreateIn(errno)) {
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QDir().mkpath(folder);
        fd = createBeside(folder, info.fileName() + QStringLiteral(".before-save"), 0600, m_copy);
    }
    if (fd < 0)
        return failure(errno);
    WriteResult result = finishNewFile(fd, m_copy, old);
    if (result.ok() && !syncFolder(folder)) {
        result = failure(errno);
        ::unlink(native(m_copy).constData());
    }
    return result;
}

WriteResult SafeWrite::overwrite(const QByteArray &bytes)
{
    const int fd = m_calls.open(native(m_path).constData(), O_WRONLY, 0);
    if (fd < 0)
        return failure(errno, Problem::ReadOnlyFile);
    // Overwritten first, cut after: the old blocks are reused, so a full disk can stop
    // only the part that grows the file.
    bool written = writeAll(fd, bytes) && m_calls.ftruncate(fd, bytes.size()) == 0 && m_calls.fsync(fd) == 0;
    int errorNumber = errno;
    if (m_calls.close(fd) != 0 && written) {
        written = false;
        errorNumber = errno;
    }
    return written ? WriteResult() : failure(errorNumber);
}

// A new file of a name not yet taken in folder: stem followed by a random suffix.
int SafeWrite::createBeside(const QString &folder, const QString &stem, mode_t mode, QString &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + u'/' + stem + u'-' + QString::number(QRandomGenerator::global()->generate(), 36);
        const int fd = m_calls.open(native(name).constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A write may take fewer bytes than asked; the rest is written again until the system
// reports why it cannot.
bool SafeWrite::writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = m_calls.write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC; // no progress and no reason: the device is full
            return false;
        }
        done += n;
    }
    return true;
}

bool SafeWrite::syncFolder(const QString &folder)
{
    const int fd = m_calls.open(native(folder).constData(), O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0)
        return false;
    const bool synced = m_calls.fsync(fd) == 0;
    const int errorNumber = errno;
    m_calls.close(fd);
    errno = errorNumber;
    return synced;
}

} // namespace

WriteResult writeFileAtomically(const QString &path, const QByteArray &bytes, FileSystemCalls &calls)
{
    return SafeWrite(calls, fileToWrite(path)).run(bytes);
}
