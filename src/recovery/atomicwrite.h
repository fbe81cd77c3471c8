#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The steps of an atomic write, in order; a write chunk step comes once per chunk.
enum class WriteStep { Created, WroteChunk, Synced, Closed, Renamed, FolderSynced };

// Called after each step. Tests kill the process there to show that an interruption at
// any moment leaves the file as it was before or as it is after, never between.
using WriteStepObserver = std::function<void(WriteStep)>;

// Replaces the file at path with bytes (mode 0600): written to a temporary file beside
// it, flushed to the disk, renamed over it, and the folder flushed so the rename lasts
// through a power cut. Returns the system's words for a failure, or an empty string.
QString writeFileDurably(const QString &path, const QByteArray &bytes, const WriteStepObserver &observer = {});

// The ending of the temporary files a write leaves behind when it is interrupted.
inline constexpr char kPartialWriteSuffix[] = ".partial";
