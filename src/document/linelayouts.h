#pragma once

#include "document/textbuffer.h"

#include <QFont>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

// The laid-out lines of a buffer, made when a line is first drawn or measured and kept
// until it changes: a large text costs only the lines that are looked at. Every line is
// one row of the grid, with the first font's height and baseline.
class LineLayouts
{
public:
    explicit LineLayouts(const TextBuffer &buffer);

    void setFont(const QFont &font);
    qreal lineHeight() const { return m_lineHeight; }
    qreal ascent() const { return m_ascent; }
    // The widest line laid out so far.
    qreal widestLine() const { return m_widest; }

    // The line's layout, valid until the next call that changes lines.
    QTextLayout &layout(qsizetype line);
    void linesChanged(const TextBuffer::LinesChanged &change);
    void clear();

    // Input that the input method is still composing, shown at a place in a line.
    void setPreedit(qsizetype line, qsizetype column, const QString &text, const QList<QTextLayout::FormatRange> &formats);
    void clearPreedit();
    bool hasPreedit() const { return !m_preedit.isEmpty(); }
    // Between a column of the line and a position in its layout, which holds the preedit.
    int toLayoutColumn(qsizetype line, qsizetype column) const;
    qsizetype fromLayoutColumn(qsizetype line, int layoutColumn) const;
    qsizetype preeditColumn() const { return m_preeditColumn; }

private:
    std::unique_ptr<QTextLayout> makeLayout(qsizetype line);
    void forget(qsizetype line);

    const TextBuffer &m_buffer;
    QFont m_font;
    qreal m_lineHeight = 1;
    qreal m_ascent = 0;
    qreal m_tabStop = 0;
    qreal m_widest = 0;
    std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> m_layouts;
    QString m_preedit;
    QList<QTextLayout::FormatRange> m_preeditFormats;
    qsizetype m_preeditLine = -1;
    qsizetype m_preeditColumn = 0;
};
