#pragma once

#include "recovery/recoveryrecord.h"

// The file format a restored document goes on with: the recorded one and, while its file
// is as it was when the document last read or saved it, that file's source lines read
// again, so that a save writes the lines the user left alone with their own bytes, as the
// live document would have.
struct RestoredFormat
{
    FileFormat format;
    // Another program changed or replaced the file while the editor was dead: the first
    // save asks, as it asks a live document.
    bool changedSince = false;
};

RestoredFormat restoredFormat(const RecoveryRecord &record);
