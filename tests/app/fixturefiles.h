#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The encoding fixtures of tests/fixtures/encoding, and writable copies of them.
inline QString fixture(const QString &name)
{
    return qEnvironmentVariable("MIZUHANE_FIXTURES") + QStringLiteral("/encoding/") + name;
}

// Writes the file whole (made, or truncated first); a test cannot go on when it fails.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A copy of the fixture in dir that the test may change.
inline QString copyOfFixture(const QTemporaryDir &dir, const QString &name)
{
    const QString copy = dir.filePath(name);
    QFile::remove(copy);
    if (!QFile::copy(fixture(name), copy))
        qFatal("cannot copy fixture %s", qPrintable(name));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}
