#pragma once

#include <QByteArray>
#include <QString>

// What became of writing a file.
struct WriteResult
{
    enum class Problem { None, ReadOnlyFile, Folder, FolderMissing, FolderNotWritable, DiskFull, Failed };
    Problem problem = Problem::None;
    // The system's words, for a Failed problem.
    QString errorString;

    bool ok() const { return problem == Problem::None; }
};

// Replaces the file at path with bytes, atomically: the bytes go to a temporary file in
// the same folder, which then takes the file's place, so a failed or interrupted write
// leaves the old file as it was. A read-only file is not replaced.
WriteResult writeFileAtomically(const QString &path, const QByteArray &bytes);
