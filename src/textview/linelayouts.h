#pragma once

#include "textmodel/textbuffer.h"
#include "textview/linechunks.h"

#include <QFont>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

// The laid-out lines of a buffer, made when a line is first drawn or measured and kept
// until it changes: a large text costs only the lines that are looked at, and a long
// line only the chunks of it that are (see LineChunks). Every line is one row of the
// grid, with the first font's height and baseline. Columns count UTF-16 units from the
// line's start; x counts from the line's start too.
class LineLayouts
{
public:
    explicit LineLayouts(const TextBuffer &buffer);

    void setFont(const QFont &font);
    // Long lines are cut into chunks of about this many units; tests make them small so
    // that the edges between chunks are easy to reach.
    void setChunkSize(qsizetype units);
    qsizetype chunkSize() const { return m_style.chunkSize; }
    qreal lineHeight() const { return m_lineHeight; }
    const ChunkStyle &style() const { return m_style; }
    qreal ascent() const { return m_ascent; }
    // The widest line laid out so far, as far as it is known.
    qreal widestLine() const { return m_widest; }

    // [position, position + removed.size()) of the text became inserted. Gives the lines
    // really rewritten: only the edited one when no break came or went.
    TextBuffer::LinesChanged textReplaced(const TextBuffer::LinesChanged &change, qsizetype position,
                                          QStringView removed, QStringView inserted);
    void clear();

    qreal xAt(qsizetype line, qsizetype column);
    qsizetype columnAt(qsizetype line, qreal x);
    // The next and previous grapheme cluster boundaries.
    qsizetype nextColumn(qsizetype line, qsizetype column);
    qsizetype previousColumn(qsizetype line, qsizetype column);
    bool inVisualOrder(qsizetype line) { return chunks(line).inVisualOrder(); }
    // Draws the part of the line in [paint.fromX, paint.toX); gives the x where the line
    // ends when that is in the part, or -1.
    qreal draw(QPainter &painter, qsizetype line, const LineChunks::Paint &paint);

    // The widths of the long lines no view has reached yet, measured while time is left
    // (in slices of idle time): a view far along such a line then sums its chunks' widths
    // rather than its characters' advances. Gives whether lines are left to measure.
    bool measureAhead(const QDeadlineTimer &deadline);
    bool measuringAhead() const { return m_ahead.from < m_ahead.to; }

    // Input that the input method is still composing, shown at a place in a line.
    void setPreedit(qsizetype line, qsizetype column, const QString &text, const QList<QTextLayout::FormatRange> &formats);
    void clearPreedit();
    bool hasPreedit() const { return m_preeditLine >= 0; }
    qsizetype preeditLine() const { return m_preeditLine; }
    qsizetype preeditColumn() const { return m_preeditColumn; }
    const QString &preeditText() const { return m_preedit; }
    const QList<QTextLayout::FormatRange> &preeditFormats() const { return m_preeditFormats; } // from its start
    // Where the input method's own caret stands inside the composition.
    qreal preeditX(int preeditCursor);

private:
    LineChunks &chunks(qsizetype line);
    template <typename Operation>
    auto measuring(qsizetype line, Operation operation);
    void aheadAfterEdit(qsizetype position, QStringView removed, QStringView inserted);
    void trim();
    void dropLeastRecentLines();
    void dropLeastRecentLayouts();

    const TextBuffer &m_buffer;
    ChunkStyle m_style;
    qreal m_lineHeight = 1;
    qreal m_ascent = 0;
    qreal m_widest = 0;
    std::unordered_map<qsizetype, std::unique_ptr<LineChunks>> m_lines;
    // The part of the text still to look at for long lines, in positions.
    struct Span
    {
        qsizetype from = 0, to = 0;
    };
    Span m_ahead;
    qsizetype m_linesAhead = 0; // measured so far
    qsizetype m_preeditLine = -1;
    qsizetype m_preeditColumn = 0;
    QString m_preedit;
    QList<QTextLayout::FormatRange> m_preeditFormats;
};
