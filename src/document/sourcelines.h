#pragma once

#include "document/jisescapes.h"
#include "document/textcodec.h"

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

    // text and breakOffsets are what codec.decodeWithBreaks(bytes, breakOffsets) gave;
    // nothing when the lines cannot be told apart in the bytes.
    static std::shared_ptr<const SourceLines> read(QByteArray bytes, QStringView text,
                                                   QList<qsizetype> breakOffsets, TextEncoding encoding);

    // The bytes for text: a line equal to one that was read is written with that line's
    // bytes, the others with the codec (and its preferred codes); in JIS, with the sets
    // beyond ISO-2022-JP that the bytes read use.
    EncodedText write(QStringView text, const TextCodec &codec,
                      const QHash<char32_t, QByteArray> &preferred) const;

    qsizetype lineCount() const { return m_hashes.size(); }

    // The sets beyond ISO-2022-JP's own that the bytes use.
    JisExtensions jisExtensions() const { return m_jisExtensions; }

private:
    class Writer;

    void readShifts();
    void noteExtension(QByteArrayView bytes, qsizetype escape);
    QList<qint32> matchLines(const QList<qsizetype> &ends, QStringView text) const;

    bool m_stateful = false;
    QByteArray m_bytes;
    QList<qsizetype> m_starts; // each line's first byte, then the end of the bytes
    QList<size_t> m_hashes;    // each line's text, its line break included
    QList<Jis::Set> m_shifts;  // ISO-2022-JP only: the set at each start and at the end
    JisExtensions m_jisExtensions;
};

// Where each line of text ends, after each CR and each LF: the halves of a CR LF are lines
// of their own, so that an edit can never join or part two lines through their breaks. The
// last line ends at the end of the text and may be empty.
QList<qsizetype> lineEnds(QStringView text);
