#pragma once

// How a document's file is stored on disk; filled in by the file commands.
struct FileFormat
{
};
