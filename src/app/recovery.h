#pragma once

#include "recovery/autosaver.h"
#include "recovery/recoverysession.h"

#include <QObject>

class frmMDI;
struct RecoveredFile;

// The recovery of unsaved work, wired into the frame: every document keeps a recovery
// file while it has unsaved changes, and at start the documents left by an editor that
// is gone are offered in the recovery dialog.
class Recovery : public QObject
{
    Q_OBJECT
public:
    explicit Recovery(frmMDI &frame, const QString &root = RecoverySession::defaultRoot(),
                      std::chrono::milliseconds autosaveDelay = kLongestUnwritten);

    // Shows the recovery dialog when documents of an editor that is gone wait.
    void offerRecovered();
    // The normal end of the editor, once every document has closed: the session goes.
    void end();
    // An end without closing the documents: each with unsaved changes has its recovery
    // file written now, and the session stays, to be offered at the next start.
    void keepUnsavedWork();

    RecoverySession &session() { return m_session; }
    Autosaver &autosaver() { return m_autosaver; }

private:
    void restore(const RecoveredFile &file);
    void showWriteFailure(const QString &error);

    frmMDI &m_frame;
    RecoverySession m_session;
    Autosaver m_autosaver;
};
