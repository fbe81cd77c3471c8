#include "document/textfilewriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Tells the user-facing reason of a failed write from the state of the file system.
WriteResult failure(const QString &path, const QSaveFile &file)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    WriteResult result;
    if (info.isDir())
        result.problem = WriteResult::Problem::Folder;
    else if (info.exists() && !info.isWritable())
        result.problem = WriteResult::Problem::ReadOnlyFile;
    else if (!folder.isDir())
        result.problem = WriteResult::Problem::FolderMissing;
    else if (!folder.isWritable())
        result.problem = WriteResult::Problem::FolderNotWritable;
    else if (file.error() == QFileDevice::ResourceError)
        result.problem = WriteResult::Problem::DiskFull;
    else
        result.problem = WriteResult::Problem::Failed;
    result.errorString = file.errorString();
    return result;
}

// No write permission bit set: read-only by its owner's intent, even to the superuser,
// whom the system would let replace it. (WriteUser tells the current user's access, which
// for the superuser is always granted, so it is no part of the mode.)
bool isReadOnly(const QFileInfo &info)
{
    constexpr auto writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.exists() && !info.isDir() && !(info.permissions() & writeBits);
}

} // namespace

WriteResult writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (isReadOnly(QFileInfo(path)))
        return {WriteResult::Problem::ReadOnlyFile, QString()};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file);
    // A failed write (a full disk) is remembered by the file and makes commit() fail,
    // which then removes the temporary file.
    file.write(bytes);
    if (!file.commit())
        return failure(path, file);
    return {};
}
