#pragma once

// Hands the pages of freed heap blocks back to the system. The C library keeps them for
// reuse, so after start-up's scratch work or a closed large document the process would
// go on holding megabytes it no longer uses.
void returnFreedMemory();
