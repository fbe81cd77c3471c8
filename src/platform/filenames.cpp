/*
 * Converts file names between the system's bytes and QString so that bytes outside UTF-8 survive,
 * and puts questions about such names straight to the system. Paths go through toNative on their
 * way to a system call, and names that come back go through fromNative. No state is kept between
 * calls, and a failed call shows as an empty or false result.
 */
#include "platform/filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the UTF-8 sequence at bytes[at], or 0 when it is none: overlong forms,
// surrogates and code points past U+10FFFF are none, so that every sequence taken is the
// one its character is written as again.
int sequenceLength(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&bytes](qsizetype i) { return uchar(bytes[i]); };
    const uchar lead = byte(at);
    if (lead < 0x80)
        return 1;
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // A sequence cut off by the end of the name is refused here, before its missing bytes would be
    // read.
    if (length == 0 || at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    }
    // The lead byte narrows the second: E0 80 80 would be overlong, ED A0 80 a surrogate, and F4
    // 90 80 80 lies past U+10FFFF.
    const uchar second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// A low surrogate after a high one is half of a character, not an escaped byte: U+1F400 is held as
// D83D DC00, and its DC00 must not become byte 00.
bool isEscapeAt(const QString &name, qsizetype i)
{
    const char16_t unit = name[i].unicode();
    return unit >= kEscapeBase && unit <= kEscapeBase + 0xFF && (i == 0 || !name[i - 1].isHighSurrogate());
}

} // namespace

namespace FileNames {

QString fromNative(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = sequenceLength(bytes, at);
        if (length == 0) {
            // Just one byte is consumed, so decoding resumes at the next: E3 41 becomes U+DCE3 and
            // "A".
            name += QChar(char16_t(kEscapeBase + uchar(bytes[at])));
            ++at;
        } else {
            name += QString::fromUtf8(bytes.constData() + at, length);
            at += length;
        }
    }
    return name;
}

QByteArray toNative(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    // Runs between escapes are encoded whole, which keeps surrogate pairs together. The loop goes
    // one past the end to flush the last run: "a", U+DCFF, "b" gives 61 FF 62.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isEscapeAt(name, i))
            continue;
        bytes += QStringView(name).sliced(runStart, i - runStart).toUtf8();
        if (i < name.size())
            bytes += char(name[i].unicode() - kEscapeBase);
        runStart = i + 1;
    }
    return bytes;
}

QStringList namesIn(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(toNative(folder).constData());
    // A folder that cannot be opened yields an empty list.
    while (const dirent *entry = dir ? ::readdir(dir) : nullptr) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names.append(fromNative(QByteArray(entry->d_name)));
    }
    if (dir)
        ::closedir(dir);
    names.sort();
    return names;
}

QStringList unconvertibleNames(const QString &folder)
{
    QStringList names = namesIn(folder);
    // A name stays in the list when Qt's decoding and encoding fail to reproduce its bytes.
    names.removeIf([](const QString &name) {
        const QByteArray native = toNative(name);
        return QFile::encodeName(QFile::decodeName(native)) == native;
    });
    return names;
}

QString displayed(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (isEscapeAt(name, i))
            shown += QStringLiteral("\\x") + QString::number(unit - kEscapeBase, 16).toUpper().rightJustified(2, u'0');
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
    // lstat looks at the link itself and stat at its target, so a dangling link has symLink true
    // and exists false.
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
    // readlink cuts a long target silently, so a completely filled buffer counts as failure.
    if (length <= 0 || length == ssize_t(sizeof target))
        return QString();
    const QString named = fromNative(QByteArray(target, length));
    // A relative target starts from the link's own folder: /a/link naming ../b gives /b.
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
