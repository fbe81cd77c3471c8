#pragma once

#include "encoding/filecontent.h"

#include <QFile>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

// Reading one text file into a document: open it, look at its size, then read all of it
// or only its first part. A file whose text cannot be held is refused before it is read.
class TextFileReader
{
public:
    // Files are read up to this many bytes unless the user asks for the whole file.
    static constexpr qint64 FirstPartLimit = 57000;
    // A document's positions are ints (the text control's SelStart and SelLength).
    static constexpr qint64 MaxTextUnits = std::numeric_limits<int>::max();

    enum class Problem {
        None, Missing, Folder, NotAFile, NoReadAccess, ReadFailed,
        TooLong,      // more text than a document can hold
        NoMemory,     // the text would not fit in the memory left (estimated, or found out)
        DecodeFailed, // the converter failed; errorString() says how
        Cancelled     // the user stopped the reading
    };
    enum class Extent { FirstPart, WholeFile };

    // What holding a file's text takes, estimated before it is read from the file's size
    // and what its first bytes decode to in the encoding it will be read in.
    struct Cost
    {
        qint64 textUnits = 0; // UTF-16 units of the text
        qint64 peakBytes = 0; // memory at the peak of reading and decoding
    };
    static Cost estimate(qint64 size, TextEncoding encoding, QByteArrayView sample);

    // Told how many of total steps are done (the bytes read, then the bytes decoded); false
    // stops the reading.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    explicit TextFileReader(const QString &path);

    Problem open();
    qint64 size() const { return m_file.size(); }
    bool isLongerThanFirstPart() const { return size() > FirstPartLimit; }

    // Where the memory left is asked (availableMemory() unless a test says otherwise).
    void setMemoryProbe(std::function<qint64()> probe) { m_memoryLeft = std::move(probe); }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // The file's content, in the encoding given or the one detected; a read error or a
    // refusal sets problem() and returns an empty content.
    FileContent read(Extent extent, std::optional<TextEncoding> encoding = std::nullopt);

    Problem problem() const { return m_problem; }
    // The system's words for a ReadFailed or DecodeFailed problem.
    QString errorString() const { return m_errorString.isEmpty() ? m_file.errorString() : m_errorString; }
    // For TooLong and NoMemory: what the whole text would take, and the memory there was.
    const Cost &cost() const { return m_cost; }
    qint64 memoryLeft() const { return m_left; }

private:
    struct Stopped {}; // thrown by the progress when the user stops
    Problem why() const;
    bool refusesWhole(QByteArrayView sample, std::optional<TextEncoding> encoding);
    QByteArray readBytes(qint64 wanted, std::optional<TextEncoding> encoding);
    FileContent decode(const QByteArray &bytes, bool firstPart, std::optional<TextEncoding> encoding);
    void report(qint64 done);

    QString m_path;
    QFile m_file;
    std::optional<FileStamp> m_stamp;
    Problem m_problem = Problem::None;
    QString m_errorString;
    std::function<qint64()> m_memoryLeft;
    Progress m_progress;
    Cost m_cost;
    qint64 m_left = 0;
    qint64 m_total = 0;
};
