#pragma once

#include "app/editor.h"
#include "app/frmmdi.h"
#include "app/recovery.h"

struct PlatformServices;

// A running editor over the given platform: the frame, every command and the recovery
// of unsaved work.
class MizuhaneInstance
{
public:
    explicit MizuhaneInstance(PlatformServices &platform);

    frmMDI &frame() { return m_frame; }
    Editor &editor() { return m_editor; }
    Recovery &recovery() { return m_recovery; }

    // Shows the frame with 無題0, then offers what an editor that is gone left unsaved.
    void start();
    // After the event loop, when the frame closed normally.
    void end();

private:
    frmMDI m_frame;
    Editor m_editor;
    Recovery m_recovery;
};

// Creates the application, the frame and its first document, and runs until the end.
int runMizuhane(int argc, char *argv[]);
