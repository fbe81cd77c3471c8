/*
 * Keeps a folder of small JSON files, one for each rewrite in progress, named by process id and a
 * random part. The path that begin() returns goes to end() when the rewrite is whole, and
 * leftovers() reads back the files that were not removed. Nothing about an entry is held in
 * memory, so the folder is the only state, shared by all editor processes that use it.
 */
#include "encoding/savejournal.h"

#include "platform/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Paths are raw bytes that need not be valid Unicode, so they go in as Base64. Numbers go in as
// decimal text, which keeps all 64 bits where a JSON number read as a double is exact only up to
// 2^53.
QByteArray encodedEntry(const SaveJournal::Entry &entry)
{
    const QJsonObject object{
        {QStringLiteral("target"), QString::fromLatin1(entry.target.toBase64())},
        {QStringLiteral("copy"), QString::fromLatin1(entry.copy.toBase64())},
        {QStringLiteral("size"), QString::number(entry.newSize)},
        {QStringLiteral("crc32"), QString::number(entry.newCrc)},
        {QStringLiteral("pid"), QString::number(entry.pid)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<SaveJournal::Entry> decodedEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.read(1 << 16)).object();
    SaveJournal::Entry entry;
    bool sized = false, summed = false, owned = false;
    entry.entryPath = path;
    entry.target = QByteArray::fromBase64(object.value(QStringLiteral("target")).toString().toLatin1());
    entry.copy = QByteArray::fromBase64(object.value(QStringLiteral("copy")).toString().toLatin1());
    entry.newSize = object.value(QStringLiteral("size")).toString().toLongLong(&sized);
    entry.newCrc = object.value(QStringLiteral("crc32")).toString().toUInt(&summed);
    entry.pid = object.value(QStringLiteral("pid")).toString().toLongLong(&owned);
    // A missing field, or JSON cut short, reads as an empty string, which fails the number
    // conversions, so a partial entry is refused whole.
    if (!sized || !summed || !owned || entry.target.isEmpty() || entry.copy.isEmpty())
        return std::nullopt;
    return entry;
}

bool writeAll(FileSystemCalls &calls, int fd, const QByteArray &bytes)
{
    // One write may take fewer bytes than asked: with 300 bytes and 200 taken, the next call
    // starts at byte 200.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = calls.write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString SaveJournal::defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path would change with the working directory, and a later start would look for
    // entries elsewhere.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Mizuhane/saves");
}

SaveJournal::SaveJournal(FileSystemCalls &calls, const QString &folder) : m_calls(calls), m_folder(folder) {}

quint32 SaveJournal::crcOf(const QByteArray &bytes)
{
    // crc32_z takes the length as z_size_t, so content past 4 GiB is summed whole; empty content
    // gives 0.
    return quint32(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData()), z_size_t(bytes.size())));
}

QString SaveJournal::begin(const QByteArray &target, const QByteArray &copy, const QByteArray &newContent)
{
    if (!QDir().mkpath(m_folder))
        return QString();
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const qint64 pid = QCoreApplication::applicationPid();
    // Process 4321 drawing 35 gives "4321-z.json"; leftovers() reads the process id back from
    // before the hyphen.
    const QString path = m_folder + QStringLiteral("/%1-%2.json").arg(pid).arg(QRandomGenerator::global()->generate(), 0, 36);
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes a name already taken fail instead of overwriting another entry.
    const int fd = m_calls.open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString();
    const QByteArray bytes = encodedEntry({path, target, copy, newContent.size(), crcOf(newContent), pid});
    const bool written = writeAll(m_calls, fd, bytes) && m_calls.fsync(fd) == 0;
    // The close comes first in the test so that the descriptor is released even when writing
    // failed.
    if (m_calls.close(fd) != 0 || !written) {
        ::unlink(native.constData());
        return QString();
    }
    // The entry must be on the disk before the copy it names is.
    const int folder = m_calls.open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder >= 0) {
        m_calls.fsync(folder);
        m_calls.close(folder);
    }
    return path;
}

void SaveJournal::end(const QString &entryPath)
{
    if (!entryPath.isEmpty())
        ::unlink(QFile::encodeName(entryPath).constData());
}

QList<SaveJournal::Entry> SaveJournal::leftovers() const
{
    QList<Entry> entries;
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        // Another running editor's entry is skipped unopened, as it may still be half written.
        // This process's own entries are listed, even for a rewrite still under way.
        const qint64 pid = name.section(u'-', 0, 0).toLongLong();
        if (isProcessRunning(pid) && pid != QCoreApplication::applicationPid())
            continue;
        std::optional<Entry> entry = decodedEntry(folder.filePath(name));
        if (!entry) {
            // Cut off while it was written: its rewrite had not begun.
            QFile::remove(folder.filePath(name));
            continue;
        }
        entries.append(*entry);
    }
    return entries;
}
