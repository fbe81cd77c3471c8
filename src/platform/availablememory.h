#pragma once

#include <QtGlobal>

// How many more bytes this process can allocate and touch before it fails or the system
// starts killing processes: the least of the memory the system has available, what the
// process's address-space limit leaves and what its control group's limit leaves.
qint64 availableMemory();
