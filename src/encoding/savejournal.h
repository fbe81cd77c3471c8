#pragma once

#include "encoding/filesystemcalls.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The in-place rewrites under way. A file that cannot be replaced by a new one is
// overwritten where it is, which a crash can leave half old and half new; before the old
// content's copy is made, an entry names the file, the copy and what the new content is,
// and it goes once the rewrite is whole. An entry of an editor that is gone marks a rewrite
// cut short, to be settled at the next start or the next open of its file.
class SaveJournal
{
public:
    struct Entry
    {
        QString entryPath;   // the entry's own file
        QByteArray target;   // the file rewritten, as the system names it
        QByteArray copy;     // the synced copy of its old content
        qint64 newSize = 0;
        quint32 newCrc = 0;
        qint64 pid = 0;      // the editor that wrote it
    };

    // $XDG_STATE_HOME/Mizuhane/saves, or ~/.local/state/Mizuhane/saves.
    static QString defaultFolder();
    explicit SaveJournal(FileSystemCalls &calls, const QString &folder = defaultFolder());

    // Writes the entry (durably) and returns its path, or "" when the journal cannot be
    // written: the rewrite goes on, as it did before there was one.
    QString begin(const QByteArray &target, const QByteArray &copy, const QByteArray &newContent);
    static void end(const QString &entryPath);

    // The entries of editors that are gone.
    QList<Entry> leftovers() const;

    static quint32 crcOf(const QByteArray &bytes);

private:
    FileSystemCalls &m_calls;
    QString m_folder;
};
