#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File names as the system has them (any bytes but NUL), held in a QString that gives them
// back: their UTF-8 as characters, each byte that is no part of UTF-8 as the lone surrogate
// U+DC00 + byte (the escape a document's text keeps such bytes as). Qt's own conversion
// puts U+FFFD in place of such a byte, and the name then names no file; its listings of a
// folder leave such a file out.
namespace FileNames {
QString fromNative(const QByteArray &bytes);
QByteArray toNative(const QString &name);
// The name as the user is shown it: each byte that is no part of UTF-8 as \xHH, each
// control code (a line break in the name) as its control picture (␊).
QString displayed(const QString &name);

// What the system says of a name, as QFileInfo would, for any name.
struct Status
{
    bool exists = false;    // following symbolic links
    bool directory = false;
    bool regular = false;
    bool symLink = false;   // the name itself
};
Status statusOf(const QString &path);
// The file a symbolic link names (absolute, whether or not it exists), or "".
QString symLinkTarget(const QString &path);
// The path with every link and "." and ".." resolved, or "" when it names nothing.
QString canonicalPath(const QString &path);
// The names in folder (without "." and ".."), as fromNative gives them, sorted.
QStringList namesIn(const QString &folder);
// Those of them that Qt's listings leave out.
QStringList unconvertibleNames(const QString &folder);
}
