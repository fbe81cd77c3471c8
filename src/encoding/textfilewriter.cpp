#include "encoding/textfilewriter.h"

#include "encoding/fileidentity.h"
#include "encoding/savejournal.h"
#include "platform/filenames.h"
#include "platform/processes.h"
#include "platform/filestamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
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

// The file a save writes: the target of a symbolic link, else the path itself. A link
// whose target is gone names the file to make again, so that the link stays.
QString fileToWrite(const QString &path)
{
    QString file = QFileInfo(path).absoluteFilePath();
    // As many links as the system follows.
    for (int links = 0; FileNames::statusOf(file).symLink && links < 40; ++links) {
        if (const QString target = FileNames::canonicalPath(file); !target.isEmpty())
            return target;
        file = FileNames::symLinkTarget(file);
    }
    return file;
}

QByteArray native(const QString &name)
{
    return FileNames::toNative(name);
}

QString randomSuffix()
{
    return QString::number(QRandomGenerator::global()->generate(), 36);
}

// Every file a save makes is named <stem>.saving-<pid>-<random> until it is whole: the
// temporary file that replaces the target, and the copy of the old content before it is
// renamed to <stem>.before-save-<pid>-<random>.
QString unfinishedStem(const QString &stem)
{
    return stem + QStringLiteral(".saving-") + QString::number(QCoreApplication::applicationPid());
}

QString copyName(const QString &folder, const QString &stem)
{
    return folder + u'/' + stem + QStringLiteral(".before-save-") + QString::number(QCoreApplication::applicationPid())
           + u'-' + randomSuffix();
}

// The whole content of the file the system names so.
std::optional<QByteArray> contentOf(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The editor that made a file named as unfinishedStem() names them, or 0 for another file.
qint64 unfinishedBy(QStringView name)
{
    static const QString mark = QStringLiteral(".saving-");
    const qsizetype at = name.lastIndexOf(mark);
    if (at < 0)
        return 0;
    const QStringView rest = name.sliced(at + mark.size());
    const qsizetype dash = rest.indexOf(u'-');
    const QStringView suffix = rest.sliced(dash + 1);
    const bool random = dash > 0 && !suffix.isEmpty()
                        && std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'z'); });
    bool number = false;
    const qint64 pid = random ? rest.first(dash).toLongLong(&number) : 0;
    return number ? pid : 0;
}

// Removes what saves of editors that are gone left unfinished in folder, by the system's
// own names: Qt's listing leaves out those that are no UTF-8.
void removeLeftovers(const QString &folder)
{
    for (const QString &name : FileNames::namesIn(folder)) {
        const qint64 owner = unfinishedBy(name);
        if (owner > 0 && !isProcessRunning(owner))
            ::unlink(native(folder + u'/' + name).constData());
    }
}

// The steps every way of writing here is made of, each one checked.
class WriteSteps
{
public:
    explicit WriteSteps(FileSystemCalls &calls) : m_calls(calls) {}
    // Overwrites the file at path where it is, then cuts it to the new size and syncs it.
    WriteResult overwrite(const QString &path, const QByteArray &bytes);
    WriteResult finishNewFile(int fd, const QString &name, const QByteArray &bytes);
    int createBeside(const QString &folder, const QString &stem, mode_t mode, QString &name);
    bool writeAll(int fd, const QByteArray &bytes);
    bool syncFolder(const QString &folder);

protected:
    FileSystemCalls &m_calls;
};

class SafeWrite : private WriteSteps
{
public:
    SafeWrite(FileSystemCalls &calls, const QString &path) : WriteSteps(calls), m_path(path) {}
    WriteResult run(const QByteArray &bytes);

private:
    WriteResult replace(const std::optional<FileIdentity> &identity, const QByteArray &bytes);
    WriteResult rewriteInPlace(const QByteArray &bytes);
    WriteResult keepCopy(const QByteArray &old, const QByteArray &bytes);

    QString m_path;
    QString m_copy;
    QString m_journalEntry;
};

WriteResult SafeWrite::run(const QByteArray &bytes)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    const bool folderThere = FileNames::statusOf(folder).directory;
    if (folderThere)
        removeLeftovers(folder);
    const FileNames::Status file = FileNames::statusOf(m_path);
    if (file.directory)
        return {Problem::Folder, QString(), QString()};
    if (!file.exists) {
        if (!folderThere)
            return {Problem::FolderMissing, QString(), QString()};
        return replace(std::nullopt, bytes);
    }
    if (!file.regular)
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
    const int fd = createBeside(info.absolutePath(), unfinishedStem(u'.' + info.fileName()), identity ? 0600 : 0666, temporary);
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
WriteResult WriteSteps::finishNewFile(int fd, const QString &name, const QByteArray &bytes)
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
    const std::optional<QByteArray> old = contentOf(native(m_path));
    if (!old)
        return failure(EIO);
    if (WriteResult kept = keepCopy(*old, bytes); !kept.ok())
        return kept;
    WriteResult result = overwrite(m_path, bytes);
    // Put the old content back from memory; the copy on disk is for a crash meanwhile.
    if (!result.ok() && !overwrite(m_path, *old).ok())
        result.keptCopy = m_copy;
    // A file left torn keeps its entry, so that its next open puts the old content back.
    if (result.keptCopy.isEmpty()) {
        ::unlink(native(m_copy).constData());
        SaveJournal::end(m_journalEntry);
    }
    return result;
}

// The old content, synced, beside the file or else in the user's cache folder, under its
// name only once it is whole; the journal names it first.
WriteResult SafeWrite::keepCopy(const QByteArray &old, const QByteArray &bytes)
{
    const QFileInfo info(m_path);
    QString folder = info.absolutePath();
    QString stem = u'.' + info.fileName();
    QString partial;
    int fd = createBeside(folder, unfinishedStem(stem), 0600, partial);
    if (fd < 0 && cannotCreateIn(errno)) {
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QDir().mkpath(folder);
        removeLeftovers(folder);
        stem = info.fileName();
        fd = createBeside(folder, unfinishedStem(stem), 0600, partial);
    }
    if (fd < 0)
        return failure(errno);
    m_copy = copyName(folder, stem);
    m_journalEntry = SaveJournal(m_calls).begin(native(m_path), native(m_copy), bytes);
    WriteResult result = finishNewFile(fd, partial, old);
    if (result.ok() && m_calls.rename(native(partial).constData(), native(m_copy).constData()) != 0) {
        result = failure(errno);
        ::unlink(native(partial).constData());
    }
    if (result.ok() && !syncFolder(folder)) {
        result = failure(errno);
        ::unlink(native(m_copy).constData());
    }
    if (!result.ok())
        SaveJournal::end(m_journalEntry);
    return result;
}

WriteResult WriteSteps::overwrite(const QString &path, const QByteArray &bytes)
{
    const int fd = m_calls.open(native(path).constData(), O_WRONLY, 0);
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
int WriteSteps::createBeside(const QString &folder, const QString &stem, mode_t mode, QString &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + u'/' + stem + u'-' + randomSuffix();
        const int fd = m_calls.open(native(name).constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A write may take fewer bytes than asked; the rest is written again until the system
// reports why it cannot.
bool WriteSteps::writeAll(int fd, const QByteArray &bytes)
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

bool WriteSteps::syncFolder(const QString &folder)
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

namespace {

InterruptedSave settle(const SaveJournal::Entry &entry, FileSystemCalls &calls)
{
    InterruptedSave save;
    save.path = FileNames::fromNative(entry.target);
    const QString copy = FileNames::fromNative(entry.copy);
    removeLeftovers(QFileInfo(save.path).absolutePath());
    removeLeftovers(QFileInfo(copy).absolutePath());
    const std::optional<QByteArray> old = contentOf(entry.copy);
    const std::optional<QByteArray> now = contentOf(entry.target);
    // No copy: the rewrite had not begun, or it was whole and the copy gone already.
    if (old && now && *now != *old
        && (now->size() != entry.newSize || SaveJournal::crcOf(*now) != entry.newCrc)) {
        const WriteResult putBack = WriteSteps(calls).overwrite(save.path, *old);
        save.outcome = putBack.ok() ? InterruptedSave::Outcome::PutBack : InterruptedSave::Outcome::NotPutBack;
        save.errorString = putBack.errorString;
    } else if (old && now && *now == *old) {
        save.outcome = InterruptedSave::Outcome::Untouched;
    } else if (old && !now) {
        save.outcome = InterruptedSave::Outcome::NotPutBack; // the file is gone: its copy stays
    }
    if (save.outcome == InterruptedSave::Outcome::NotPutBack)
        save.copy = copy;
    else
        ::unlink(entry.copy.constData());
    SaveJournal::end(entry.entryPath);
    return save;
}

} // namespace

QList<InterruptedSave> settleInterruptedSaves(const QString &path, FileSystemCalls &calls, const QString &journalFolder)
{
    QList<InterruptedSave> saves;
    const std::optional<FileStamp> file = path.isEmpty() ? std::nullopt : FileStamp::of(path);
    for (const SaveJournal::Entry &entry : SaveJournal(calls, journalFolder).leftovers()) {
        // The file by any of its names (a hard link, a symbolic link to it).
        const std::optional<FileStamp> target = FileStamp::of(FileNames::fromNative(entry.target));
        const bool same = path.isEmpty() || entry.target == native(fileToWrite(path))
                          || (file && target && file->device == target->device && file->inode == target->inode);
        if (same)
            saves.append(settle(entry, calls));
    }
    return saves;
}
