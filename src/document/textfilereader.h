#pragma once

#include "document/filecontent.h"

#include <QFile>
#include <QString>
#include <optional>

// Reading one text file into a document: open it, look at its size, then read all of it
// or only its first part.
class TextFileReader
{
public:
    // Files are read up to this many bytes unless the user asks for the whole file.
    static constexpr qint64 FirstPartLimit = 57000;

    enum class Problem { None, Missing, Folder, NotAFile, NoReadAccess, ReadFailed };
    enum class Extent { FirstPart, WholeFile };

    explicit TextFileReader(const QString &path);

    Problem open();
    qint64 size() const { return m_file.size(); }
    bool isLongerThanFirstPart() const { return size() > FirstPartLimit; }

    // The file's content, in the encoding given or the one detected; a read error sets
    // problem() and returns an empty content.
    FileContent read(Extent extent, std::optional<TextEncoding> encoding = std::nullopt);

    Problem problem() const { return m_problem; }
    // The system's words for a ReadFailed problem.
    QString errorString() const { return m_file.errorString(); }

private:
    Problem why() const;

    QFile m_file;
    std::optional<FileStamp> m_stamp;
    Problem m_problem = Problem::None;
};
