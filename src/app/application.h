#pragma once

#include "app/editor.h"
#include "app/frmmdi.h"
#include "app/recovery.h"
#include "app/sessionframe.h"
#include "platform/terminationsignals.h"

#include <QStringList>

struct PlatformServices;

// Creates the application, the frame and its first document, and runs until the end.
int runMizuhane(int argc, char *argv[]);

// Shows the frame with its first document "無題0", then opens each file named, as Open
// would after its dialog (the same questions and messages); the last one opened is active.
// The files named after the program on its command line, by the bytes of their names.
QStringList commandLineFiles(int argc, char *argv[]);
void startFrame(frmMDI &frame, Editor &editor, const QStringList &files);

// A running editor over the given platform: the frame, every command and the recovery
// of unsaved work.
class MizuhaneInstance
{
public:
    explicit MizuhaneInstance(PlatformServices &platform);

    frmMDI &frame() { return m_frame; }
    Editor &editor() { return m_editor; }
    Recovery &recovery() { return m_recovery; }

    // Starts the frame as startFrame() does, serves it to later starts in the desktop
    // session, then offers what an editor that is gone left unsaved.
    void start(const QStringList &files = QStringList());
    // After the event loop: the normal end, once the frame has closed, or the end after
    // a termination signal.
    void end();

private:
    // SIGTERM or SIGHUP (a shutdown, a closed terminal): nobody is there to answer a
    // question, so a running job is discarded, unsaved work stays in recovery files for
    // the next start, and the event loop ends.
    void terminate();

    frmMDI m_frame;
    Editor m_editor;
    Recovery m_recovery;
    TerminationSignals m_signals;
    bool m_terminated = false;
    SessionFrame m_sessionFrame;
};
