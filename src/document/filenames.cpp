/*
 * Carries file names between the system's bytes and QString, and asks the system about the paths
 * they name. Names pass through the UTF-8 TextCodec both ways: paths go to the system calls by
 * toNative, and what the system names comes back by fromNative. The result of displayed is for
 * showing only and no longer names the file.
 */
#include "document/filenames.h"

#include "document/textcodec.h"

#include <QDir>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace FileNames {

QString fromNative(const QByteArray &bytes)
{
    return TextCodec(TextEncoding::Utf8).decode(bytes).text;
}

QByteArray toNative(const QString &name)
{
    return TextCodec(TextEncoding::Utf8).encode(name).bytes;
}

QString displayed(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // An escaped unit becomes \x and its distance from ByteEscape::First in two hex digits, 10
        // giving \x0A. A control character becomes its picture, a line feed U+240A.
        if (ByteEscape::isAt(name, i))
            shown += QStringLiteral("\\x") + QString::number(unit - ByteEscape::First, 16).toUpper().rightJustified(2, u'0');
        else if (unit < 0x20)
            shown += QChar(char16_t(0x2400 + unit));
        else
            shown += name[i];
    }
    return shown;
}

Status statusOf(const QString &path)
{
    const QByteArray name = toNative(path);
    Status status;
    struct stat info {};
    // lstat looks at the link itself, stat follows it: a link whose target is gone gives symLink
    // true and exists false.
    if (::lstat(name.constData(), &info) == 0)
        status.symLink = S_ISLNK(info.st_mode);
    if (::stat(name.constData(), &info) == 0) {
        status.exists = true;
        status.directory = S_ISDIR(info.st_mode);
        status.regular = S_ISREG(info.st_mode);
    }
    return status;
}

QString symLinkTarget(const QString &path)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(toNative(path).constData(), target, sizeof target);
    // readlink cuts a long target silently, so a full buffer counts as failure.
    if (length <= 0 || length == ssize_t(sizeof target))
        return QString();
    const QString named = fromNative(QByteArray(target, length));
    // A relative target counts from the link's folder: ../c in /a/b gives /a/c.
    return QDir::cleanPath(QDir::isAbsolutePath(named) ? named : QFileInfo(path).absolutePath() + u'/' + named);
}

QString canonicalPath(const QString &path)
{
    char *resolved = ::realpath(toNative(path).constData(), nullptr);
    if (!resolved)
        return QString();
    const QString canonical = fromNative(QByteArray(resolved));
    std::free(resolved);
    return canonical;
}

} // namespace FileNames
