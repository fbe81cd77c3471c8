#pragma once

// Hands the pages of freed heap blocks back to the system. The C library keeps them for
// reuse, so after start-up's scratch work or a closed large document the process would
// go on holding megabytes it no longer uses.
void returnFreedMemory();

// Gives every large block (a text, a file's bytes, a recovery file's contents) pages of its
// own, handed back to the system as soon as it is freed. Otherwise the C library raises
// that threshold after the first large blocks freed, and a block freed by a thread other
// than the one at the top of the heap stays in the process for good. Call first in main.
void returnLargeBlocksWhenFreed();
