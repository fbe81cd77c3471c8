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

void TextControl::rowsEdited(Edit &edit)
{
    const TextBuffer::LinesChanged &lines = edit.lines;
    if (lines.oldLines != 1 || lines.newLines != 1)
        return m_rows.clear();
    if (wraps() && edit.removed + edit.inserted > 0)
        edit.drawnRows = drawnRowsOf(lines.firstLine, edit);
    m_rows.lineEdited(lines.firstLine, edit.position - m_buffer.lineStart(lines.firstLine));
}

// The rows of the line in view as they were found before the edit; none where one of
// them was not found yet (and so not drawn as it was).
std::optional<TextControl::DrawnRows> TextControl::drawnRowsOf(qsizetype line, const Edit &edit)
{
    if (line < m_top.line)
        return std::nullopt;
    DrawnRows drawn;
    drawn.top = m_top;
    qsizetype row = line == m_top.line ? m_top.row : 0;
    if (line > m_top.line)
        drawn.firstInView = rowsFromTop({line, 0}, visibleLines() + 1);
    const qsizetype column = edit.position - m_buffer.lineStart(line);
    auto moved = [&](qsizetype edge) {
        return edge < 0 || edge <= column ? edge : std::max(column, edge - edit.removed) + edit.inserted;
    };
    for (qsizetype k = drawn.firstInView; k <= visibleLines(); ++k, ++row) {
        const auto found = m_rows.foundRow(line, row);
        if (!found)
            return std::nullopt;
        drawn.rows.emplace_back(moved(found->first), moved(found->second));
        if (found->second < 0) {
            drawn.toLineEnd = true;
            break;
        }
    }
    return drawn;
}

// An edit inside a line changes the rows near it and those its characters move into;
// past the first row that keeps its text, every row holds what it held. Only the rows
// that changed are drawn again, and the rows below the line only when it gained or lost
// rows.
bool TextControl::repaintRowsOfEdit(const Edit &edit)
{
    if (!edit.drawnRows || edit.drawnRows->top != m_top || edit.selectionBefore || hasSelection()
        || m_layouts.hasPreedit() || m_dropCaret >= 0)
        return false;
    const DrawnRows &before = *edit.drawnRows;
    const qsizetype line = edit.lines.firstLine;
    const qsizetype past = visibleLines() + 1; // where a line that goes on below the view ends
    const qreal height = m_layouts.lineHeight();
    qsizetype k = -1, lineEnd = past;
    forRowsInView([&](VisualRow row, qreal top) {
        ++k;
        if (row.line != line)
            return row.line < line;
        // A row more than before is drawn with the rows below, which moved.
        const size_t i = size_t(k - before.firstInView);
        if (i < before.rows.size() && !drawnAsBefore(row, before.rows[i], edit))
            viewport()->update(QRectF(0, top, viewport()->width(), height).toAlignedRect());
        if (m_rows.isLastRow(row.line, row.row))
            lineEnd = k;
        return true;
    });
    const qsizetype drawnEnd = before.toLineEnd ? before.firstInView + qsizetype(before.rows.size()) - 1 : past;
    if (lineEnd != drawnEnd)
        moveRowsBelow(std::min(lineEnd, drawnEnd) + 1, lineEnd - drawnEnd, lineEnd < past && drawnEnd < past);
    return true;
}

// The rows from the view's row `from` down moved by `rows`: what was in view is moved,
// by whole rows (exact), and what comes into view drawn.
void TextControl::moveRowsBelow(qsizetype from, qsizetype rows, bool wereInView)
{
    const int height = int(m_layouts.lineHeight());
    const QRect below(0, int(from) * height, viewport()->width(), std::max(0, viewport()->height() - int(from) * height));
    if (wereInView)
        viewport()->scroll(0, int(rows) * height, below);
    else
        viewport()->update(below);
    m_numberMargin->update();
}

// Whether the row shows what it showed before the edit: the same text, far enough from
// the edit that its shaping did not change, without the caret that was, and without a
// tab (whose stop depends on the row's place in the line).
bool TextControl::drawnAsBefore(VisualRow row, std::pair<qsizetype, qsizetype> drawn, const Edit &edit) const
{
    // Shaping looks this far across a place at most (a mark, a pair that kerns, a ligature).
    constexpr qsizetype kShapingReach = 8;
    const qsizetype lineStart = m_buffer.lineStart(row.line);
    const QStringView text = m_buffer.lineText(row.line);
    const auto [start, end] = m_rows.row(row.line, row.row);
    if (start != drawn.first || end != (drawn.second < 0 ? text.size() : drawn.second))
        return false;
    const qsizetype column = edit.position - lineStart, caret = edit.caretBefore - lineStart;
    if (caret >= start && caret <= end)
        return false;
    if (end + kShapingReach < column)
        return true; // before the edit, where nothing moved
    return start > column + edit.inserted + kShapingReach && !text.sliced(start, end - start).contains(u'\t');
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
