#include "support/smalldisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <unistd.h>

namespace {
const char kSmallDisk[] = "MIZUHANE_SMALL_DISK";

// The mount points this process sees (fifth field of each mountinfo line).
QStringList visibleMountPoints()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    QStringList points;
    if (!file.open(QIODevice::ReadOnly))
        return points;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4)
            points.append(QString::fromUtf8(fields.at(4)));
    }
    return points;
}

// The innermost visible mount point holding `path`; empty when only a mount outside this
// process's root holds it (in a chroot).
QString mountHolding(const QString &path, const QStringList &points)
{
    QString best;
    for (const QString &point : points) {
        const bool holds = point == u'/' || path == point || path.startsWith(point + u'/');
        if (holds && point.size() > best.size())
            best = point;
    }
    return best;
}

// How the tmpfs is mounted in a new mount namespace. unshare normally makes every mount in
// it private, which needs "/" to be a mount point; in a chroot it is not, so the namespace
// keeps the mounts' propagation and the script makes private the mount the small disk
// goes under, so that the tmpfs never shows up in the machine's own namespace.
struct Namespace {
    QString parentFolder;  // holds the temporary folder of the mount point
    QString privateMount;  // made private first; empty when unshare does it
    QStringList unshareOptions;
};

// Empty when no mount the small disk could go under is visible.
std::optional<Namespace> chooseNamespace()
{
    // As a normal user the namespace maps the user to root, who may mount in it.
    QStringList options{::geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm")};
    const QStringList points = visibleMountPoints();
    if (points.contains(QStringLiteral("/")))
        return Namespace{QDir::tempPath(), QString(), options};
    options.append(QStringLiteral("--propagation=unchanged"));
    for (const QString &folder : {QDir::tempPath(), QStringLiteral("/dev/shm")}) {
        const QString mount = mountHolding(QDir(folder).canonicalPath(), points);
        if (!mount.isEmpty())
            return Namespace{folder, mount, options};
    }
    return std::nullopt;
}
QString mountOptions(qint64 size, DiskAccess access)
{
    const QString options = QStringLiteral("size=%1").arg(size);
    return access == DiskAccess::ReadOnly ? options + QStringLiteral(",ro") : options;
}
} // namespace

QString smallDiskMountPoint()
{
    return qEnvironmentVariable(kSmallDisk);
}

bool runOnSmallDisk(qint64 size, DiskAccess access)
{
    const std::optional<Namespace> chosen = chooseNamespace();
    if (!chosen) {
        qWarning("on a small disk: no mount this process sees holds %s or /dev/shm", qPrintable(QDir::tempPath()));
        return false;
    }
    const Namespace &space = *chosen;
    QTemporaryDir dir(space.parentFolder + QStringLiteral("/mizuhane-disk-XXXXXX"));
    const QString mountPoint = dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(mountPoint);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kSmallDisk), mountPoint);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString script = QStringLiteral(
        "if [ -n \"$5\" ]; then mount --make-private \"$5\" || exit 99; fi; "
        "mount -t tmpfs -o \"$1\" tmpfs \"$2\" || exit 99; \"$3\" \"$4\"; rc=$?; umount \"$2\"; exit $rc");
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    process.start(QStringLiteral("unshare"),
                  space.unshareOptions
                      + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                                    mountOptions(size, access), mountPoint, QCoreApplication::applicationFilePath(),
                                    function, space.privateMount});
    const bool finished = process.waitForFinished(120000);
    const QByteArray output = process.readAll();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("on a small disk: %s (exit %d)\n%s", qPrintable(process.errorString()), process.exitCode(),
                 output.constData());
        return false;
    }
    return output.contains("::" + function.toLatin1() + "()") && output.contains("PASS   : ");
}
