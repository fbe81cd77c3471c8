/*
 * Makes a spool file without a name, lets it be filled through its descriptor or a /proc path, and
 * names it only when it is complete. Publishing syncs the bytes, links or copies them to an unused
 * name in the target's folder and renames that over the target. One object owns the descriptor,
 * and closing it frees the unnamed file.
 */
#include "platform/spoolfile.h"

#include "platform/printer.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kNameAttempts = 16;

QByteArray encoded(const QString &name)
{
    return QFile::encodeName(name);
}

// Where O_TMPFILE is not supported, a file made with a name and unlinked at once; it is
// private to the user (0600) whatever mode was asked for.
int createNamelessFallback(const QString &folder)
{
    // mkostemp writes the chosen name into this array, and unlink then reads it from there.
    QByteArray pattern = encoded(folder + QStringLiteral("/.mizuhane-spool.XXXXXX"));
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor >= 0)
        ::unlink(pattern.constData());
    return descriptor;
}

int createNameless(const QString &folder, mode_t mode)
{
    const int descriptor = ::open(encoded(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    // These errors can mean that O_TMPFILE is not supported here. Others, such as a missing
    // folder, are returned as failure, and createIn goes on to the next folder.
    if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return descriptor;
    return createNamelessFallback(folder);
}

QString unusedName(const QString &target)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QStringLiteral(".%1.%2").arg(info.fileName()).arg(
        QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}
} // namespace

SpoolFile SpoolFile::createIn(const QStringList &folders, mode_t mode)
{
    for (const QString &folder : folders) {
        const int descriptor = createNameless(folder, mode);
        if (descriptor >= 0)
            return SpoolFile(descriptor, folder);
    }
    throw PrintFailure(QStringLiteral("印刷の一時ファイルを作れません（%1）。")
                           .arg(folders.isEmpty() ? QString() : folders.constFirst()));
}

SpoolFile::SpoolFile(SpoolFile &&other) noexcept : m_descriptor(other.m_descriptor), m_folder(std::move(other.m_folder))
{
    // Keeps the source's destructor from closing the descriptor this object now owns.
    other.m_descriptor = -1;
}

SpoolFile::~SpoolFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString SpoolFile::path() const
{
    // Valid only in this process and while the descriptor is open.
    return QStringLiteral("/proc/self/fd/%1").arg(m_descriptor);
}

bool SpoolFile::linkTo(const QString &name) const
{
    // Following the /proc link reaches the open file itself; without the flag linkat would try to
    // link the symbolic link.
    return ::linkat(AT_FDCWD, encoded(path()).constData(), AT_FDCWD, encoded(name).constData(), AT_SYMLINK_FOLLOW) == 0;
}

// A file that was named and unlinked cannot be linked again; its bytes are copied.
bool SpoolFile::copyTo(const QString &name) const
{
    // O_EXCL leaves an existing file alone and sets EEXIST, on which publishAs tries another name.
    const int target = ::open(encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (target < 0)
        return false;
    char buffer[65536];
    off_t offset = 0;
    bool copied = true;
    // pread keeps its own offset, so the position of the descriptor does not matter and is not
    // moved.
    for (ssize_t got; copied && (got = ::pread(m_descriptor, buffer, sizeof buffer, offset)) != 0; offset += got) {
        copied = got > 0 && ::write(target, buffer, size_t(got)) == got;
    }
    copied = ::fsync(target) == 0 && copied;
    // close stands left of && so that it runs after an error too.
    copied = ::close(target) == 0 && copied;
    if (!copied)
        ::unlink(encoded(name).constData());
    return copied;
}

bool SpoolFile::publishAs(const QString &target) const
{
    if (::fsync(m_descriptor) != 0)
        return false;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString name = unusedName(target);
        if (!linkTo(name) && !copyTo(name)) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // linkat cannot replace an existing file, but rename can, in one step.
        if (::rename(encoded(name).constData(), encoded(target).constData()) == 0)
            return true;
        ::unlink(encoded(name).constData());
        return false;
    }
    return false;
}
