#include "encoding/fileidentity.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The names of path's extended attributes, or nothing when they cannot be listed.
std::optional<QList<QByteArray>> attributeNames(const QByteArray &path)
{
    for (;;) {
        const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(QList<QByteArray>()) : std::nullopt;
        QByteArray names(size, '\0');
        const ssize_t got = ::listxattr(path.constData(), names.data(), names.size());
        if (got < 0 && errno == ERANGE)
            continue; // an attribute came meanwhile
        if (got < 0)
            return std::nullopt;
        names.truncate(got);
        QList<QByteArray> list = names.split('\0');
        list.removeAll(QByteArray());
        return list;
    }
}

std::optional<QByteArray> attributeValue(const QByteArray &path, const QByteArray &name)
{
    for (;;) {
        const ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, '\0');
        const ssize_t got = ::getxattr(path.constData(), name.constData(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        value.truncate(got);
        return value;
    }
}

} // namespace

std::optional<FileIdentity> FileIdentity::of(const QByteArray &path)
{
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.mode = status.st_mode & 07777;
    identity.owner = status.st_uid;
    identity.group = status.st_gid;
    identity.links = status.st_nlink;
    const auto names = attributeNames(path);
    if (!names)
        return std::nullopt;
    for (const QByteArray &name : *names) {
        const auto value = attributeValue(path, name);
        if (!value)
            return std::nullopt;
        identity.attributes.append({name, *value});
    }
    return identity;
}

bool FileIdentity::applyTo(int fd) const
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    if ((status.st_uid != owner || status.st_gid != group) && ::fchown(fd, owner, group) != 0)
        return false;
    // A new file in a folder with a default ACL inherits one the old file did not have.
    const QByteArray acl("system.posix_acl_access");
    const bool hadAcl = std::any_of(attributes.begin(), attributes.end(), [&](const auto &a) { return a.first == acl; });
    if (!hadAcl && ::fremovexattr(fd, acl.constData()) != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    if (::fchmod(fd, mode) != 0)
        return false;
    // After the mode: an ACL sets the group bits of the mode to its mask.
    for (const auto &[name, value] : attributes) {
        if (::fsetxattr(fd, name.constData(), value.constData(), value.size(), 0) != 0)
            return false;
    }
    return true;
}
