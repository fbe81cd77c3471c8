/*
 * Estimates how many more bytes the process can use, as the smallest of three readings: the
 * system's available memory plus free swap, the address-space limit less what is used, and the
 * control group's limit less its use. A reading that cannot be had becomes the largest qint64, so
 * it drops out of the minimum instead of looking like a shortage.
 */
#include "platform/availablememory.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <limits>
#include <sys/resource.h>

namespace {

constexpr qint64 kUnknown = std::numeric_limits<qint64>::max();

// The value in kB of the line "<key>: <n> kB" of a /proc file, in bytes.
qint64 procField(const char *file, const QByteArray &key)
{
    QFile proc(QString::fromLatin1(file));
    if (!proc.open(QIODevice::ReadOnly))
        return kUnknown;
    const QByteArray lines = proc.readAll();
    const qsizetype at = lines.indexOf('\n' + key + ':');
    if (at < 0 && !lines.startsWith(key + ':'))
        return kUnknown;
    // A match found at 100 for "VmSize" is the newline before it, so the value starts at 101 + 6 +
    // 1 = 108, past the colon.
    const qsizetype start = (at < 0 ? 0 : at + 1) + key.size() + 1;
    bool ok = false;
    const qint64 kilobytes = lines.mid(start, lines.indexOf('\n', start) - start).replace("kB", "").trimmed().toLongLong(&ok);
    return ok ? kilobytes * 1024 : kUnknown;
}

qint64 addressSpaceLeft()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnknown;
    const qint64 used = procField("/proc/self/status", "VmSize");
    // Negative once use exceeds a limit lowered later; availableMemory() raises that to 0.
    return used == kUnknown ? kUnknown : qint64(limit.rlim_cur) - used;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// cgroup v2: memory.max of the process's group, less memory.current.
qint64 groupMemoryLeft()
{
    const QByteArray membership = readAll(QStringLiteral("/proc/self/cgroup"));
    if (!membership.startsWith("0::"))
        return kUnknown;
    const QString folder = QStringLiteral("/sys/fs/cgroup") + QString::fromUtf8(membership.mid(3));
    bool limited = false;
    bool measured = false;
    // An unlimited group holds the word "max" here, which fails to parse and so counts as unknown.
    const qint64 max = readAll(folder + QStringLiteral("/memory.max")).toLongLong(&limited);
    const qint64 current = readAll(folder + QStringLiteral("/memory.current")).toLongLong(&measured);
    return limited && measured ? max - current : kUnknown;
}

} // namespace

qint64 availableMemory()
{
    const qint64 memory = procField("/proc/meminfo", "MemAvailable");
    const qint64 swap = procField("/proc/meminfo", "SwapFree");
    // Swap is added only when both are known: adding to kUnknown would overflow.
    const qint64 system = memory == kUnknown || swap == kUnknown ? memory : memory + swap;
    const qint64 left = std::min({system, addressSpaceLeft(), groupMemoryLeft()});
    return std::max<qint64>(left, 0);
}
