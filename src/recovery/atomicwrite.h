#pragma once

#include "encoding/filesystemcalls.h"

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes (mode 0600): written to a temporary file beside
// it, flushed to the disk, renamed over it, and the folder flushed so that the rename
// lasts through a power cut. A kill at any moment leaves the old file or the new one,
// whole. Unlike a document's save it keeps no identity of the old file: a recovery file
// is this program's own, in a folder of its own. Returns the system's words for a
// failure, or an empty string.
QString writeFileDurably(const QString &path, const QByteArray &bytes,
                         FileSystemCalls &calls = FileSystemCalls::system());

// The ending of the temporary file a write leaves behind when it is interrupted.
inline constexpr char kPartialWriteSuffix[] = ".partial";
