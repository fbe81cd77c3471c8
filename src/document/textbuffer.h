#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// The text of a document exactly as it came, with an index of where each line starts.
// A line ends at CR LF, at a CR alone or at an LF alone, and its break belongs to it;
// every other character, U+2028 and U+2029 included, is ordinary text. Positions are
// UTF-16 units of text().
class TextBuffer
{
public:
    // What an edit took out, so that it can be put back.
    struct Replaced
    {
        qsizetype position = 0;
        QString removed;
        qsizetype insertedLength = 0;
    };
    // The lines an edit rewrote: [firstLine, firstLine + oldLines) became
    // [firstLine, firstLine + newLines); the lines after it only moved.
    struct LinesChanged
    {
        qsizetype firstLine = 0;
        qsizetype oldLines = 0;
        qsizetype newLines = 0;
    };

    TextBuffer();

    const QString &text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }

    // Takes text whole; what it replaces is given back as the differing middle only, so
    // that an edit of a few lines costs an undo entry of a few lines.
    Replaced assign(const QString &text);
    Replaced replace(qsizetype position, qsizetype removed, QStringView inserted);
    const LinesChanged &lastChange() const { return m_lastChange; }

    qsizetype lineCount() const { return qsizetype(m_starts.size()); }
    qsizetype lineStart(qsizetype line) const { return m_starts[size_t(line)]; }
    // Where the line's break begins (its end, for the last line).
    qsizetype lineEnd(qsizetype line) const;
    qsizetype lineOf(qsizetype position) const;
    QStringView lineText(qsizetype line) const;

    // The position itself, or the one before it when it falls inside a CR LF or a
    // surrogate pair, within [0, size()].
    qsizetype validPosition(qsizetype position) const;

private:
    void reindex(qsizetype firstLine, qsizetype position, qsizetype removed, qsizetype inserted);

    QString m_text;
    std::vector<qsizetype> m_starts; // the first is 0
    LinesChanged m_lastChange;
};
