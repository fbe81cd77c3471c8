#pragma once

#include "encoding/filesystemcalls.h"
#include "encoding/savejournal.h"

#include <QByteArray>
#include <QString>

// What became of writing a file.
struct WriteResult
{
    enum class Problem {
        None, ReadOnlyFile, Folder, FolderMissing, FolderNotWritable, NotAFile, DiskFull, Quota, IoError, Failed,
        NoMemory // the bytes to write could not be made
    };
    Problem problem = Problem::None;
    // The system's words for what went wrong.
    QString errorString;
    // Where the old content was kept when a failed rewrite in place could not put it back.
    QString keptCopy;

    bool ok() const { return problem == Problem::None; }
};

// Replaces the file at path with bytes so that a failure or a crash at any moment leaves
// either the old or the new content whole. Every step is checked: all bytes written, the
// file synced before it takes the old one's place, the folder synced after. Normally the
// bytes go to a temporary file in the same folder that then replaces the file, given the
// old file's mode, owner, group and extended attributes. A file with other names (hard
// links), or one whose folder takes no new file, or whose identity the new file could not
// take, is rewritten in place instead, with a synced copy of its old content kept beside
// it (or in the user's cache folder) until the new content is complete, and a journal entry
// says so until then (see settleInterruptedSaves). What saves of editors that are gone left
// unfinished in the folder is removed first. A read-only file is not replaced. A symbolic
// link is followed: the file it names is written, made again when it is gone.
WriteResult writeFileAtomically(const QString &path, const QByteArray &bytes,
                                FileSystemCalls &calls = FileSystemCalls::system());

// What became of a rewrite in place that the end of its editor cut short.
struct InterruptedSave
{
    enum class Outcome {
        Finished,  // the new content was whole; its copy is gone
        Untouched, // the old content was never overwritten; its copy is gone
        PutBack,   // the file was left part new, part old: its old content is back
        NotPutBack // the old content could not be put back; it stays in copy
    };
    QString path;
    Outcome outcome = Outcome::Finished;
    QString copy;
    QString errorString;
};

// Settles the rewrites in place that editors now gone left behind (only those of path when
// it is given), and removes their unfinished files in the folders concerned.
QList<InterruptedSave> settleInterruptedSaves(const QString &path = QString(),
                                              FileSystemCalls &calls = FileSystemCalls::system(),
                                              const QString &journalFolder = SaveJournal::defaultFolder());
