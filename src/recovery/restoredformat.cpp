#include "recovery/restoredformat.h"

#include "encoding/sourcelines.h"
#include "encoding/textfilereader.h"

namespace {

// The file read again as the document read it; nothing when it cannot be read.
std::optional<FileContent> readAgain(const RecoveryRecord &record)
{
    TextFileReader reader(record.path);
    if (reader.open() != TextFileReader::Problem::None)
        return std::nullopt;
    const auto extent = record.format.truncated ? TextFileReader::Extent::FirstPart : TextFileReader::Extent::WholeFile;
    FileContent content = reader.read(extent, record.format.encoding);
    if (reader.problem() != TextFileReader::Problem::None)
        return std::nullopt;
    return content;
}

} // namespace

RestoredFormat restoredFormat(const RecoveryRecord &record)
{
    RestoredFormat restored{record.format, false};
    const std::optional<FileStamp> &known = record.format.stamp;
    // A file that is gone loses nothing when it is written again; an older recovery file
    // kept no stamp to compare.
    const std::optional<FileStamp> now = record.path.isEmpty() ? std::nullopt : FileStamp::of(record.path);
    if (!known || !now)
        return restored;
    restored.changedSince = *now != *known;
    if (restored.changedSince || !SourceLines::serves(record.format.encoding))
        return restored;
    const std::optional<FileContent> content = readAgain(record);
    if (!content)
        return restored;
    // The stamp taken with the bytes tells of a change made between the two looks.
    restored.changedSince = content->format.stamp != known;
    if (!restored.changedSince)
        restored.format.source = content->format.source;
    return restored;
}
