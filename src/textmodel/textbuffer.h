#pragma once

#include "textmodel/gaptext.h"
#include "textmodel/lineindex.h"
#include "textmodel/textedit.h"

#include <QString>
#include <QStringView>

// The text of a document exactly as it came, with an index of where each line starts.
// A line ends at CR LF, at a CR alone or at an LF alone, and its break belongs to it;
// every other character, U+2028 and U+2029 included, is ordinary text. Positions are
// UTF-16 units of text().
class TextBuffer
{
public:
    // The lines an edit rewrote: [firstLine, firstLine + oldLines) became
    // [firstLine, firstLine + newLines); the lines after it only moved.
    struct LinesChanged
    {
        qsizetype firstLine = 0;
        qsizetype oldLines = 0;
        qsizetype newLines = 0;
    };

    // Tests give a small block size to see blocks split and go with small texts.
    explicit TextBuffer(size_t indexBlockLines = LineIndex::kBlockLines) : m_lines(indexBlockLines) {}

    // The whole text, made contiguous once after each change and shared from then on.
    const QString &text() const { return m_text.whole(); }
    qsizetype size() const { return m_text.size(); }
    QChar at(qsizetype position) const { return m_text.at(position); }
    QString mid(qsizetype position, qsizetype length) const { return m_text.mid(position, length); }

    // Takes text whole; what it replaces is given back as the spans that differ, so
    // that the undo of a replace all keeps each occurrence, not the text between them.
    TextEdit assign(const QString &text);
    TextEdit replace(qsizetype position, qsizetype removed, QStringView inserted);
    // Takes back edit, the change that made the text as it is now, and gives the edit
    // that makes it again.
    TextEdit revert(const TextEdit &edit);
    const LinesChanged &lastChange() const { return m_lastChange; }

    qsizetype lineCount() const { return m_lines.count(); }
    qsizetype lineStart(qsizetype line) const { return m_lines.start(line); }
    // Where the line's break begins (its end, for the last line).
    qsizetype lineEnd(qsizetype line) const;
    qsizetype lineOf(qsizetype position) const { return m_lines.lineOf(position); }
    // Valid until the next edit or text(); asking for another line's text leaves it
    // valid (the gap moves out of a line only within the line).
    QStringView lineText(qsizetype line) const;

    // The position itself, or the one before it when it falls inside a CR LF or a
    // surrogate pair, within [0, size()].
    qsizetype validPosition(qsizetype position) const;

private:
    bool startsLine(qsizetype position) const;
    void rewriteWhole(const QString &text, const TextEdit &edit);

    GapText m_text;
    LineIndex m_lines;
    LinesChanged m_lastChange;
};
