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

// The fields of /proc/PID/stat after the command name: the state first, the start time
// 20th. The name in parentheses may hold spaces; the fields after it do not.
QList<QByteArray> processFields(qint64 pid)
{
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    return stat.mid(nameEnd + 2).split(' ');
}

// A process that has ended but that its parent has not yet reaped (Z), or one being
// taken away (X), runs nothing any more.
bool hasEnded(const QList<QByteArray> &fields)
{
    return fields.isEmpty() || fields.first() == "Z" || fields.first() == "X";
}

} // namespace

QString currentBootId()
{
    return QString::fromLatin1(readSmallFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
}

QString processStartTime(qint64 pid)
{
    const QList<QByteArray> fields = processFields(pid);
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
    const QList<QByteArray> fields = processFields(pid);
    return !hasEnded(fields) && fields.size() > 19 && QString::fromLatin1(fields.at(19)) == startTime;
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
