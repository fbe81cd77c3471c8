#pragma once

#include "textview/linechunks.h"
#include "textmodel/textbuffer.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// The rows the lines of a buffer are wrapped into at a width, by the Japanese rules of
// line breaking (WrapRules). A line's rows are found from its start only as far as they
// are asked for, from the characters' advances (no layout is shaped for it), and kept
// until the line changes: an edit finds again only the rows from the one before it on.
// So wrapping costs the lines in view, and a line of ten million characters the rows up
// to the one asked for.
//
// Columns count UTF-16 units from the line's start. A column on the edge between two
// rows begins the later one. Rows are cut in the text's logical order, whatever its
// direction, as the bidirectional algorithm has lines broken before their runs are
// ordered.
class LineRows
{
public:
    LineRows(const TextBuffer &buffer, const ChunkStyle &style) : m_buffer(buffer), m_style(style) {}

    // At most this wide; none (0) leaves every line one row.
    void setWidth(qreal width);
    qreal width() const { return m_width; }
    bool wraps() const { return m_width > 0; }

    qsizetype rowOf(qsizetype line, qsizetype column);
    // [start, end) of a row; the last one ends at the line's end.
    std::pair<qsizetype, qsizetype> row(qsizetype line, qsizetype row);
    bool isLastRow(qsizetype line, qsizetype row);
    // Finds every row of the line.
    qsizetype rowCount(qsizetype line);
    // [start, end) of a row as it was found, without finding it; none when it was not
    // found yet. The last row's end is the line's end (-1), however long the line is now.
    std::optional<std::pair<qsizetype, qsizetype>> foundRow(qsizetype line, qsizetype row) const;

    // The line's text changed from column on; its rows after the one before are found again.
    void lineEdited(qsizetype line, qsizetype column);
    void clear() { m_lines.clear(); }

private:
    struct Rows
    {
        std::vector<qsizetype> starts{0};
        std::vector<qreal> startXs{0}; // each start's x in the line, for its tab stops
        bool complete = false;
    };
    Rows &rowsOf(qsizetype line);
    // Finds the row after the last one found; false when the line has no more.
    bool findNext(qsizetype line, Rows &rows);

    const TextBuffer &m_buffer;
    const ChunkStyle &m_style;
    qreal m_width = 0;
    std::unordered_map<qsizetype, Rows> m_lines;
};
