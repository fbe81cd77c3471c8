#pragma once

#include "app/editor.h"
#include "app/frmmdi.h"
#include "app/recovery.h"
#include "app/sessionframe.h"

#include <QStringList>

struct PlatformServices;

// Creates the application, the frame and its first document, and runs until the end.
int runMizuhane(int argc, char *argv[]);

// Shows the frame with its first document "無題0", then opens each file named, as Open
// would after its dialog (the same questions and messages); the last one opened is active.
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
    // After the event loop, when the frame closed normally.
    void end();

private:
    frmMDI m_frame;
    Editor m_editor;
    Recovery m_recovery;
    SessionFrame m_sessionFrame;
};
