#include "support/smalldisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
const char kSmallDisk[] = "MIZUHANE_SMALL_DISK";
}

QString smallDiskMountPoint()
{
    return qEnvironmentVariable(kSmallDisk);
}

bool runOnSmallDisk(qint64 size)
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(mountPoint);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kSmallDisk), mountPoint);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=\"$1\" tmpfs \"$2\" || exit 99; \"$3\" \"$4\"; rc=$?; umount \"$2\"; exit $rc");
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    // As a normal user the namespace maps the user to root, who may mount in it.
    const QString namespaceOption = ::geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm");
    process.start(QStringLiteral("unshare"), {namespaceOption, QStringLiteral("sh"), QStringLiteral("-c"), script,
                                               QStringLiteral("sh"), QString::number(size), mountPoint,
                                               QCoreApplication::applicationFilePath(), function});
    const bool finished = process.waitForFinished(120000);
    const QByteArray output = process.readAll();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("on a small disk: %s (exit %d)\n%s", qPrintable(process.errorString()), process.exitCode(),
                 output.constData());
        return false;
    }
    return output.contains("::" + function.toLatin1() + "()") && output.contains("PASS   : ");
}
