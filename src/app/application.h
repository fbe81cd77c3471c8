#pragma once

#include <QStringList>

// Creates the application, the frame and its first document, and runs until the end.
int runMizuhane(int argc, char *argv[]);

class Editor;
class frmMDI;

// Shows the frame with its first document "無題0", then opens each file named, as Open
// would after its dialog (the same questions and messages); the last one opened is active.
void startFrame(frmMDI &frame, Editor &editor, const QStringList &files);
