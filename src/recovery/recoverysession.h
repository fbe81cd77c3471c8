#pragma once

#include "recovery/recoveryrecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// A recovery file left by an editor that is gone.
struct RecoveredFile
{
    QString filePath;
    std::optional<RecoveryRecord> record; // std::nullopt when the file is damaged
    qint64 fileBytes = 0;
    QDateTime fileModified;

    bool isDamaged() const { return !record.has_value(); }
};

// This editor's recovery session: a folder of its own under the recovery root, with a
// lock file naming this process, so that another editor running at the same time never
// takes its files. Sessions of editors that are gone (a dead pid, another boot) are
// taken over by the next editor to start, which offers their files.
class RecoverySession
{
public:
    explicit RecoverySession(const QString &root = defaultRoot());

    // $XDG_STATE_HOME/Mizuhane/recovery, or ~/.local/state/Mizuhane/recovery.
    static QString defaultRoot();

    // False when the folder could not be made (a read-only state folder); writes into it
    // then fail and say so.
    bool isOpen() const { return m_open; }
    // Why the session is not open: the folder that could not be made and the system's words.
    QString failure() const { return m_failure; }
    QString folder() const { return m_folder; }
    // A name for a new recovery file in this session's folder.
    QString newFilePath();

    // Takes over every session whose owner is gone and returns their recovery files,
    // damaged ones too, oldest first.
    QList<RecoveredFile> claimOrphans();
    // Moves a recovered file into this session, where it goes on as a document's
    // recovery file; returns its new path ("" when it could not be moved).
    QString adopt(const RecoveredFile &file);
    void discard(const RecoveredFile &file);

    // The normal end of the editor: the session's folder goes, with the files in it.
    void end();

private:
    // The failure, "" once the session is open.
    QString create();
    QList<RecoveredFile> claimSession(const QString &folder);
    // Removes an orphaned session's folder once no recovery file is left in it.
    void dropIfEmpty(const QString &folder);

    QString m_root;
    QString m_folder;
    bool m_open = false;
    QString m_failure;
    int m_nextFile = 0;
};
