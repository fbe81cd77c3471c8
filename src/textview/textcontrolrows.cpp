#include "textview/textcontrol.h"

#include "textview/linenumbermargin.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// Wrapped lines: rows, the view's top row, and moving, clicking and drawing by rows.

void TextControl::setWrapping(bool wraps, int columns)
{
    columns = std::max(0, columns);
    if (wraps == this->wraps() && columns == m_wrapColumns)
        return;
    m_wrapColumns = columns;
    m_top = {firstVisibleLine(), 0};
    m_rows.setWidth(wraps ? wrapWidth() : 0);
    horizontalScrollBar()->setValue(0);
    ensureCaretVisible();
    viewport()->update();
    m_numberMargin->update();
}

TextControl::VisualRow TextControl::rowOfPosition(qsizetype position) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype column = position - m_buffer.lineStart(line);
    VisualRow row{line, m_rows.rowOf(line, column)};
    if (m_caretAtRowEnd && position == m_caret && row.row > 0 && m_rows.row(line, row.row).first == column)
        --row.row;
    return row;
}

// End puts the caret at its row's end, which is also where the next row starts.
void TextControl::standAtRowEnd()
{
    repaintCaretAt(m_caret);
    m_caretAtRowEnd = true;
    ensureCaretVisible();
    restartBlink();
}

bool TextControl::nextRow(VisualRow &row) const
{
    if (!m_rows.isLastRow(row.line, row.row)) {
        ++row.row;
        return true;
    }
    if (row.line + 1 >= m_buffer.lineCount())
        return false;
    row = {row.line + 1, 0};
    return true;
}

bool TextControl::previousRow(VisualRow &row) const
{
    if (row.row > 0) {
        --row.row;
        return true;
    }
    if (row.line == 0)
        return false;
    row = {row.line - 1, m_rows.rowCount(row.line - 1) - 1};
    return true;
}

qsizetype TextControl::rowsFromTop(VisualRow row, qsizetype cap) const
{
    if (row < m_top)
        return -1;
    VisualRow at = m_top;
    qsizetype rows = 0;
    while (rows < cap && at < row && nextRow(at))
        ++rows;
    return rows;
}

qreal TextControl::rowX(VisualRow row) const
{
    return row.row == 0 ? 0 : m_layouts.xAt(row.line, m_rows.row(row.line, row.row).first);
}

// The caret stop nearest x (from the row's start) on the row; its end, where the row
// goes on in the next one, is the caret standing at the row's end.
TextControl::CaretTarget TextControl::targetInRow(VisualRow row, qreal x) const
{
    const auto [start, end] = m_rows.row(row.line, row.row);
    const qsizetype column = std::clamp(m_layouts.columnAt(row.line, rowX(row) + x), start, end);
    return {m_buffer.lineStart(row.line) + column, x, column == end && !m_rows.isLastRow(row.line, row.row)};
}

TextControl::CaretTarget TextControl::caretTargetAt(const QPoint &viewportPoint) const
{
    if (wraps())
        return targetInRow(rowAt(viewportPoint.y()), viewportPoint.x() - textLeft());
    return {positionAt(viewportPoint)};
}

// Past a row that goes on in the next one, the position before its last character: the
// one that stands on the row without the caret's place at its end.
qsizetype TextControl::positionInRow(VisualRow row, qreal x) const
{
    const CaretTarget target = targetInRow(row, x);
    return target.endOfRow ? previousPosition(target.position, QTextLayout::SkipCharacters) : target.position;
}

TextControl::VisualRow TextControl::rowAt(int viewportY) const
{
    VisualRow row = m_top;
    const qsizetype below = qsizetype(std::floor(viewportY / m_layouts.lineHeight()));
    for (qsizetype k = 0; k < below && nextRow(row); ++k) {
    }
    for (qsizetype k = 0; k > below && previousRow(row); --k) {
    }
    return row;
}

void TextControl::placeTop(VisualRow row)
{
    m_top = row;
    m_placingTop = true;
    verticalScrollBar()->setValue(int(row.line));
    m_placingTop = false;
    viewport()->update();
    m_numberMargin->update();
}

// Page Up and Down and a selection dragged past the view move it by rows where lines wrap.
void TextControl::scrollRows(qsizetype rows)
{
    if (!wraps()) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + int(rows));
        return;
    }
    VisualRow top = m_top;
    for (qsizetype k = 0; k < rows && nextRow(top); ++k) {
    }
    for (qsizetype k = 0; k > rows && previousRow(top); --k) {
    }
    placeTop(top);
}

void TextControl::rowsEdited(const TextBuffer::LinesChanged &lines, qsizetype position)
{
    if (lines.oldLines == 1 && lines.newLines == 1)
        m_rows.lineEdited(lines.firstLine, position - m_buffer.lineStart(lines.firstLine));
    else
        m_rows.clear();
}

qreal TextControl::wrapWidth() const
{
    // Half a column over, so that full-width characters a hair wider than two half-width
    // ones still fill the columns.
    if (m_wrapColumns > 0)
        return (m_wrapColumns + 0.5) * QFontMetricsF(font()).horizontalAdvance(u'0');
    return std::max<qreal>(1, viewport()->width() - 2 * kMargin);
}

void TextControl::repaintRowsFrom(VisualRow row)
{
    const qsizetype below = std::max<qsizetype>(0, rowsFromTop(row, visibleLines() + 1));
    const int top = int(qreal(below) * m_layouts.lineHeight());
    if (top < viewport()->height())
        viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

void TextControl::repaintRowsBetween(qsizetype from, qsizetype to)
{
    const qsizetype cap = visibleLines() + 1;
    const qsizetype first = std::max<qsizetype>(0, rowsFromTop(rowOfPosition(from), cap));
    const qsizetype last = rowsFromTop(rowOfPosition(to), cap);
    if (last < 0 || first > visibleLines())
        return;
    const qreal height = m_layouts.lineHeight();
    viewport()->update(QRectF(0, qreal(first) * height, viewport()->width(), qreal(last - first + 1) * height).toAlignedRect());
}

// Each row is the part of its line's layout between the row's edges, moved to the
// row's place and cut at its right edge.
void TextControl::paintRows(QPainter &painter, const QRect &area) const
{
    const qreal height = m_layouts.lineHeight();
    forRowsInView([&](VisualRow row, qreal top) {
        if (top > area.bottom())
            return false;
        if (top + height <= area.top())
            return true;
        const qreal from = rowX(row);
        const bool last = m_rows.isLastRow(row.line, row.row);
        const qreal to = last ? from + viewport()->width() : m_layouts.xAt(row.line, m_rows.row(row.line, row.row).second);
        painter.save();
        painter.setClipRect(QRectF(textLeft(), top, to - from, height).intersected(QRectF(area)));
        paintLine(painter, row.line, QPointF(textLeft() - from, top), from + area.left() - textLeft(),
                  std::min(to, from + area.right() + 1 - textLeft()));
        painter.restore();
        return true;
    });
}
