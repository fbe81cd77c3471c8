#include "recovery/recoverysession.h"

#include "recovery/atomicwrite.h"
#include "recovery/sessionlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kLockName = QStringLiteral("lock");
const QString kRecoverySuffix = QStringLiteral(".mzr");
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Editors starting at the same moment take turns at creating and claiming sessions, so
// that no two claim the same orphan and none claims a session still being made.
class RootGuard
{
public:
    explicit RootGuard(const QString &root)
        : m_fd(::open(QFile::encodeName(root + QStringLiteral("/.claim")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~RootGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RootGuard(const RootGuard &) = delete;
    RootGuard &operator=(const RootGuard &) = delete;

private:
    int m_fd;
};

QString systemFailure(const QString &path, int error)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// One folder, readable by the owner only; one already there counts as made. The error
// number of a failure, 0 for none.
int makeFolder(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
        return 0;
    const int error = errno;
    if (error == EEXIST)
        return QFileInfo(path).isDir() ? 0 : ENOTDIR;
    return error;
}

// The folder and the folders above it that are missing; the failure of the first that
// could not be made, "" for none. QDir::mkpath would not tell why.
QString makeFolders(const QString &path)
{
    int error = makeFolder(path);
    const QString above = QFileInfo(path).absolutePath();
    if (error == ENOENT && above != path) {
        if (const QString failure = makeFolders(above); !failure.isEmpty())
            return failure;
        error = makeFolder(path);
    }
    return error == 0 ? QString() : systemFailure(path, error);
}

QString makeOwnerOnlyFolder(const QString &path)
{
    const QString failure = makeFolders(path);
    if (!failure.isEmpty())
        return failure;
    // A folder made earlier, by another program or with a wider mode.
    return QFile::setPermissions(path, kOwnerOnlyFolder) ? QString() : systemFailure(path, errno);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

RecoveredFile readRecovered(const QFileInfo &info)
{
    const QByteArray bytes = readAll(info.filePath());
    return {info.filePath(), decodeRecoveryRecord(bytes), info.size(), info.lastModified()};
}

bool ownerIsGone(const QString &folder)
{
    const auto owner = SessionOwner::fromLockText(readAll(folder + QLatin1Char('/') + kLockName));
    // A folder without a readable lock lost its owner while it was being made or ended.
    return !owner || !owner->isAlive();
}

} // namespace

RecoverySession::RecoverySession(const QString &root) : m_root(root)
{
    m_failure = create();
    m_open = m_failure.isEmpty();
}

QString RecoverySession::defaultRoot()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Mizuhane/recovery");
}

QString RecoverySession::create()
{
    // Named even when it cannot be made, so that writes into it fail and say so.
    m_folder = m_root + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (QString failure = makeOwnerOnlyFolder(m_root); !failure.isEmpty())
        return failure;
    RootGuard guard(m_root);
    if (QString failure = makeOwnerOnlyFolder(m_folder); !failure.isEmpty())
        return failure;
    // Not flushed to the disk: the lock only matters while this editor runs, and a session
    // that lost it in a power cut is ownerless, which is what it then is. No one reads it
    // half written: readers take the guard too.
    QFile lock(m_folder + QLatin1Char('/') + kLockName);
    const QByteArray text = SessionOwner::current().toLockText();
    if (lock.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner) && lock.write(text) == text.size()
        && lock.flush())
        return QString();
    return QStringLiteral("%1: %2").arg(lock.fileName(), lock.errorString());
}

QString RecoverySession::newFilePath()
{
    return QStringLiteral("%1/%2%3").arg(m_folder).arg(++m_nextFile).arg(kRecoverySuffix);
}

QList<RecoveredFile> RecoverySession::claimOrphans()
{
    if (!m_open)
        return {};
    RootGuard guard(m_root);
    QList<RecoveredFile> files;
    const QFileInfoList sessions = QDir(m_root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &session : sessions) {
        if (session.filePath() != m_folder && ownerIsGone(session.filePath()))
            files += claimSession(session.filePath());
    }
    std::sort(files.begin(), files.end(), [](const RecoveredFile &a, const RecoveredFile &b) {
        return a.fileModified < b.fileModified;
    });
    return files;
}

QList<RecoveredFile> RecoverySession::claimSession(const QString &folder)
{
    writeFileDurably(folder + QLatin1Char('/') + kLockName, SessionOwner::current().toLockText());
    QList<RecoveredFile> files;
    const QFileInfoList entries = QDir(folder).entryInfoList({QLatin1Char('*') + kRecoverySuffix}, QDir::Files);
    for (const QFileInfo &entry : entries)
        files.append(readRecovered(entry));
    dropIfEmpty(folder);
    return files;
}

QString RecoverySession::adopt(const RecoveredFile &file)
{
    const QString target = newFilePath();
    if (!QFile::rename(file.filePath, target))
        return QString();
    dropIfEmpty(QFileInfo(file.filePath).absolutePath());
    return target;
}

void RecoverySession::discard(const RecoveredFile &file)
{
    QFile::remove(file.filePath);
    dropIfEmpty(QFileInfo(file.filePath).absolutePath());
}

void RecoverySession::dropIfEmpty(const QString &folder)
{
    if (!QDir(folder).entryList({QLatin1Char('*') + kRecoverySuffix}, QDir::Files).isEmpty())
        return;
    QDir(folder).removeRecursively();
}

void RecoverySession::end()
{
    if (m_open)
        QDir(m_folder).removeRecursively();
    m_open = false;
}
