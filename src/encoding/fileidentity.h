#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <sys/types.h>
#include <utility>

// What makes a file the same file to its users besides its bytes: its mode, owner and
// group, its extended attributes (the ACL among them: system.posix_acl_access) and how
// many names it has.
struct FileIdentity
{
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 1;
    QList<std::pair<QByteArray, QByteArray>> attributes;

    // The identity of the file at path, or nothing when it cannot be read (errno set).
    static std::optional<FileIdentity> of(const QByteArray &path);
    // Gives the file open as fd this identity; false, with errno set, when the system
    // refuses part of it (an owner the user may not give away, an attribute the file
    // system does not take).
    bool applyTo(int fd) const;
};
