#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// The permission bits of a file or folder, -1 when it does not exist.
inline int unixMode(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// The file's bytes, empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the file whole; a test cannot go on when it fails.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Puts a file where a folder is wanted, so that the folder cannot be made: a state folder
// that cannot be written, even by the superuser.
inline bool blockFolder(const QString &path)
{
    QFile blocker(path);
    return blocker.open(QIODevice::WriteOnly);
}
