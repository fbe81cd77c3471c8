#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

// Every name in a folder, hidden ones too: what a test checks was left behind.
inline QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The permissions of every file this process holds open in directory after its name is
// gone (or that never had one): where a spool file lives that no one else can find.
inline QList<QFile::Permissions> namelessOpenFilesIn(const QString &directory)
{
    QList<QFile::Permissions> found;
    const QString folder = QDir(directory).canonicalPath() + QLatin1Char('/');
    const QFileInfoList descriptors = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System);
    for (const QFileInfo &descriptor : descriptors) {
        const QString target = descriptor.symLinkTarget();
        if (target.startsWith(folder) && target.endsWith(QLatin1String(" (deleted)")))
            found.append(QFile(descriptor.filePath()).permissions());
    }
    return found;
}
