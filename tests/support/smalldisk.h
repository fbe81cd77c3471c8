#pragma once

#include <QString>

// Tests of a full disk run on a real one: a small tmpfs, mounted in a private mount
// namespace so that the machine's own mounts are never touched.

// The mount point of the small disk when this process runs on one; empty otherwise.
QString smallDiskMountPoint();

enum class DiskAccess { Writable, ReadOnly };

// Runs the current test function of this test binary again, in a private mount
// namespace, with a tmpfs of `size` bytes mounted at a temporary folder (unmounted
// afterwards); true when it passed there. Without the right to mount it fails. A read-only
// disk stands for a folder no one may write, the superuser included.
bool runOnSmallDisk(qint64 size, DiskAccess access = DiskAccess::Writable);
