#pragma once

// What the tests of large files write: lines of five kinds, and files mostly hole.
#include <QByteArray>
#include <QFile>
#include <QString>

inline constexpr qint64 kMiB = qint64(1) << 20;

inline const QByteArray kAsciiLine = "A line of plain ASCII text, 0123456789.\r\n";
inline const QByteArray kJapaneseUtf8Line = "今日は晴れ、明日は雨でしょう。\r\n";
inline const QByteArray kJapaneseSjisLine = "\x8d\xa1\x93\xfa\x82\xcd\x90\xb0\x82\xea\x81\x41\x96\xbe\x93\xfa\x82\xcd\x89\x4a\x82\xc5\x82\xb5\x82\xe5\x82\xa4\x81\x42\r\n";
// The same line in EUC-JP and in JIS.
inline const QByteArray kJapaneseEucJpLine = "\xba\xa3\xc6\xfc\xa4\xcf\xc0\xb2\xa4\xec\xa1\xa2\xcc\xc0\xc6\xfc\xa4\xcf\xb1\xab\xa4\xc7\xa4\xb7\xa4\xe7\xa4\xa6\xa1\xa3\r\n";
inline const QByteArray kJapaneseJisLine = "\x1b$B:#F|$O@2$l!\"L@F|$O1+$G$7$g$&!#\x1b(B\r\n";

// head, then a hole up to size: the file reads as head followed by NUL bytes, and takes
// no room on the disk.
inline void writeSparse(const QString &path, const QByteArray &head, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() || !file.resize(size))
        qFatal("cannot write %s", qPrintable(path));
}

inline QString writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
