#pragma once

#include "encoding/jisescapes.h"
#include "encoding/textcodec.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringView>

#include <memory>

// The bytes a file's text was read from, line by line, so that a save writes every line the
// user left alone back exactly as it was read: the code the file used for each character
// (code page 932's NEC and IBM copies of one kanji), its JIS escape sequences, and bytes no
// character of the encoding. Only the lines that changed are encoded.
class SourceLines
{
public:
    // Whether an encoding needs them: the Unicode encodings give back every text's bytes.
    static bool serves(TextEncoding encoding);

    // text and breaks are what codec.decodeWithBreaks(bytes, breaks) gave; nothing when the
    // lines cannot be told apart in the bytes.
    static std::shared_ptr<const SourceLines> read(QByteArray bytes, QStringView text, BreakBytes breaks,
                                                   TextEncoding encoding);

    // The bytes for text: a line equal to one that was read is written with that line's
    // bytes, the others with the codec (and its preferred codes); in JIS, with the sets
    // beyond ISO-2022-JP that the bytes read use.
    EncodedText write(QStringView text, const TextCodec &codec,
                      const QHash<char32_t, QByteArray> &preferred) const;

    qsizetype lineCount() const { return m_lineCount; }

    // The sets beyond ISO-2022-JP's own that the bytes use.
    JisExtensions jisExtensions() const { return m_jisExtensions; }

private:
    class Writer;
    class Cursor;

    // Where a line starts: its first byte and, in JIS, the set in force there.
    struct Place
    {
        qsizetype byte = 0;
        Jis::Set shift = Jis::Set::Ascii;
    };
    // The next line break's byte from place on (-1 when none is left), and the place after it
    // (the end of the bytes when none is left).
    struct Break
    {
        qsizetype byte = -1;
        Place next;
    };
    Break nextBreak(Place from) const;
    bool isStray(qsizetype byte) const;
    void appendLine(QStringView line);
    size_t hashAt(qsizetype line) const;

    void noteExtensions();
    void noteExtension(QByteArrayView bytes, qsizetype escape);
    QList<qint32> matchLines(const QList<qsizetype> &ends, QStringView text) const;

    bool m_stateful = false;
    QByteArray m_bytes;
    // The place of every kMarkStride-th line; the others are found from it in the bytes, so
    // that a large file's map costs little more than a hash per line.
    QList<Place> m_marks;
    QList<qsizetype> m_strays; // CR and LF bytes that are no line's end
    // Each line's text hashed, its line break included. A line of a lone LF (every second one
    // of a file of CR LF) is only a bit: a set bit per such line, kMarkStride lines a word, and
    // the hashes of the others with where each word's first one is.
    qsizetype m_lineCount = 0;
    QList<quint64> m_lineFeedOnly;
    QList<qsizetype> m_firstHash;
    QList<size_t> m_hashes;
    JisExtensions m_jisExtensions;
};

// Where each line of text ends, after each CR and each LF: the halves of a CR LF are lines
// of their own, so that an edit can never join or part two lines through their breaks. The
// last line ends at the end of the text and may be empty.
QList<qsizetype> lineEnds(QStringView text);
