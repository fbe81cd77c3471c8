#pragma once

#include <QString>

#include <optional>

// What tells one state of a file from another without reading it: the file it is (device
// and inode, which a replacing rename changes), its size and its modification time.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    friend bool operator==(const FileStamp &, const FileStamp &) = default;

    // The stamp of the file at path, or nothing when there is no such file.
    static std::optional<FileStamp> of(const QString &path);
    // The stamp of an open file.
    static std::optional<FileStamp> ofDescriptor(int descriptor);
};
