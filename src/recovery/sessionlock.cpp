/*
 * Identifies a process by its pid, the boot id and its start time, the last two read from Linux's
 * /proc. current() describes this process, toLockText() and fromLockText() turn the description
 * into text and back, and isAlive() reads /proc again to compare.
 */
#include "recovery/sessionlock.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // A file that cannot be opened and an empty one both give an empty array.
    return file.read(4096);
}

} // namespace

QString currentBootId()
{
    return QString::fromLatin1(readSmallFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
}

QString processStartTime(qint64 pid)
{
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The command name in parentheses may hold spaces; the fields after it do not. The
    // start time is field 22, the 20th after the name.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return QString();
    // Skipping the parenthesis and the space after it makes index 0 field 3, so field 22 is index
    // 19.
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

SessionOwner SessionOwner::current()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return {pid, currentBootId(), processStartTime(pid)};
}

bool SessionOwner::isAlive() const
{
    if (bootId != currentBootId())
        return false;
    const QString started = processStartTime(pid);
    // An empty reading means no process was found, and must not match an owner whose start time is
    // empty too.
    return !started.isEmpty() && started == startTime;
}

QByteArray SessionOwner::toLockText() const
{
    return QStringLiteral("pid=%1\nboot=%2\nstart=%3\n").arg(pid).arg(bootId, startTime).toLatin1();
}

std::optional<SessionOwner> SessionOwner::fromLockText(const QByteArray &text)
{
    SessionOwner owner;
    bool pidRead = false;
    // Lines may come in any order; unknown ones are skipped, and the last of a repeated key
    // counts.
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray value = line.mid(line.indexOf('=') + 1);
        if (line.startsWith("pid="))
            owner.pid = value.toLongLong(&pidRead);
        else if (line.startsWith("boot="))
            owner.bootId = QString::fromLatin1(value);
        else if (line.startsWith("start="))
            owner.startTime = QString::fromLatin1(value);
    }
    if (!pidRead || owner.pid <= 0)
        return std::nullopt;
    return owner;
}
