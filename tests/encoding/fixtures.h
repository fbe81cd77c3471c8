/*
 * Reads whole test files from subfolders of one root directory that the environment names.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// The shared test files of tests/fixtures, found through MIZUHANE_FIXTURES.
inline QDir fixtureDir(const QString &subfolder)
{
    return QDir(qEnvironmentVariable("MIZUHANE_FIXTURES") + QLatin1Char('/') + subfolder);
}

inline QByteArray fixtureBytes(const QString &subfolder, const QString &name)
{
    QFile file(fixtureDir(subfolder).filePath(name));
    // qFatal ends the process, so a caller never takes a missing file for an empty one.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s/%s", qPrintable(subfolder), qPrintable(name));
    return file.readAll();
}
