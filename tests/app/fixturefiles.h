#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The encoding fixtures of tests/fixtures/encoding, and writable copies of them.
inline QString fixture(const QString &name)
{
    return qEnvironmentVariable("MIZUHANE_FIXTURES") + QStringLiteral("/encoding/") + name;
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
