#pragma once

#include <QtGlobal>

// Whether a process of this id runs on this machine. One that has ended but that its parent
// has not yet reaped (a zombie) does not.
bool isProcessRunning(qint64 pid);
