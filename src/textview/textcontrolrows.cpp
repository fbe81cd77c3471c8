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
    horizontalScrollBar()->setValue(0);
    setRowWidth(wraps ? wrapWidth() : 0);
}

// Lines wrapped at another width (none: not wrapped). The text at the top of the view
// stays there, and the caret stays in view if it was.
void TextControl::setRowWidth(qreal width)
{
    const qsizetype top = topPosition();
    const bool caretShown = caretInView();
    m_rows.setWidth(width);
    if (wraps())
        m_top = rowHolding(top);
    updateScrollBars();
    if (!wraps())
        verticalScrollBar()->setValue(int(m_buffer.lineOf(top)));
    if (caretShown)
        ensureCaretVisible();
    viewport()->update();
    m_numberMargin->update();
}

qsizetype TextControl::topPosition() const
{
    return wraps() ? rowStart(m_top) : m_buffer.lineStart(firstVisibleLine());
}

bool TextControl::caretInView() const
{
    if (!wraps()) {
        const qsizetype line = m_buffer.lineOf(m_caret);
        return line >= firstVisibleLine() && line < firstVisibleLine() + visibleLines();
    }
    const qsizetype below = rowsFromTop(rowOfPosition(m_caret), visibleLines());
    return below >= 0 && below < visibleLines();
}

TextControl::VisualRow TextControl::rowHolding(qsizetype position) const
{
    const qsizetype line = m_buffer.lineOf(position);
    return {line, m_rows.rowOf(line, position - m_buffer.lineStart(line))};
}

qsizetype TextControl::rowStart(VisualRow row) const
{
    return m_buffer.lineStart(row.line) + m_rows.row(row.line, row.row).first;
}

TextControl::VisualRow TextControl::rowOfPosition(qsizetype position) const
{
    VisualRow row = rowHolding(position);
    if (m_caretAtRowEnd && position == m_caret && row.row > 0 && rowStart(row) == position)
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

// A line in visual order (it has right-to-left text) has its rows shaped apart: their runs
// are ordered within each row. Its text is read as far as the row's end for it.
const RowLayouts::Row *TextControl::ownLayout(VisualRow row) const
{
    const auto [start, end] = m_rows.row(row.line, row.row);
    m_layouts.xAt(row.line, end);
    if (!m_layouts.inVisualOrder(row.line))
        return nullptr;
    RowLayouts::Preedit preedit; // the composition stands on the caret's row
    if (m_layouts.hasPreedit() && m_layouts.preeditLine() == row.line && rowOfPosition(m_caret) == row)
        preedit = {m_layouts.preeditColumn() - start, m_layouts.preeditText(), m_layouts.preeditFormats()};
    const QStringView line = m_buffer.lineText(row.line);
    return &m_rowLayouts.row(line.sliced(start, end - start), line.isRightToLeft(), m_rows.width(), preedit);
}

qreal TextControl::xInRow(VisualRow row, qsizetype position, qreal lineX) const
{
    const RowLayouts::Row *own = ownLayout(row);
    if (!own)
        return lineX - rowX(row);
    if (position == m_caret && m_layouts.hasPreedit())
        return own->preeditX(m_preeditCaret);
    return own->x(position - rowStart(row));
}

// The caret stop nearest x (from the row's start) on the row; its end, where the row
// goes on in the next one, is the caret standing at the row's end.
TextControl::CaretTarget TextControl::targetInRow(VisualRow row, qreal x) const
{
    const auto [start, end] = m_rows.row(row.line, row.row);
    const RowLayouts::Row *own = ownLayout(row);
    const qsizetype column = own ? start + own->column(x) : std::clamp(m_layouts.columnAt(row.line, rowX(row) + x), start, end);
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
    m_top = topWithinText(row);
    updateRowBar();
    viewport()->update();
    m_numberMargin->update();
}

// No lower than the top of the last page: the view shows a page of text where it has one.
TextControl::VisualRow TextControl::topWithinText(VisualRow top) const
{
    const qsizetype rows = visibleLines();
    VisualRow last = top;
    qsizetype shown = 1;
    while (shown < rows && nextRow(last))
        ++shown;
    while (shown < rows && previousRow(top))
        ++shown;
    return top;
}

// After an edit, the top row as one of the rows the text has now.
void TextControl::keepTopInText()
{
    m_top.line = std::min(m_top.line, m_buffer.lineCount() - 1);
    m_top.row = m_rows.rowOf(m_top.line, m_rows.row(m_top.line, m_top.row).first);
}

// The view's top row as the caret's row would be placed by the least scroll that shows it.
void TextControl::showCaretRow()
{
    const VisualRow caret = rowOfPosition(m_caret);
    const qsizetype rows = visibleLines();
    const qsizetype below = rowsFromTop(caret, rows);
    if (below < 0) {
        placeTop(caret);
    } else if (below >= rows) {
        VisualRow top = caret;
        for (qsizetype k = 1; k < rows && previousRow(top); ++k) {
        }
        placeTop(top);
    }
}

// The vertical bar of wrapped lines counts the text's units: its value is where the top
// row starts and its page the units in view, so the thumb stands and spans where the view
// does, inside a long line as well, and a value shows the row that holds it. Only the
// rows in view are found for it. In view of the text's end the range ends at the top,
// the thumb at the bottom.
void TextControl::updateRowBar()
{
    QScrollBar *bar = verticalScrollBar();
    if (bar->isSliderDown())
        return; // the thumb keeps its size and place under the pointer until let go
    VisualRow below = m_top;
    bool more = true;
    for (qsizetype k = 0; k < visibleLines() && more; ++k)
        more = nextRow(below);
    const qsizetype top = rowStart(m_top);
    const qsizetype shown = std::max<qsizetype>(1, (more ? rowStart(below) : textLength()) - top);
    m_placingTop = true;
    bar->setRange(0, int(more ? textLength() - shown : top));
    bar->setPageStep(int(shown));
    bar->setValue(int(top));
    m_placingTop = false;
}

// The bar's arrows and its trough step by rows, as the keys do.
void TextControl::rowBarAction(int action)
{
    if (!wraps())
        return;
    const qsizetype page = visibleLines();
    qsizetype rows = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        rows = 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        rows = -1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        rows = page;
        break;
    case QAbstractSlider::SliderPageStepSub:
        rows = -page;
        break;
    default:
        return;
    }
    scrollRows(rows);
    verticalScrollBar()->setSliderPosition(verticalScrollBar()->value()); // in place of the action's own step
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
        if (const RowLayouts::Row *own = ownLayout(row)) {
            paintOwnRow(painter, row, *own, top);
            return true;
        }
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

void TextControl::paintOwnRow(QPainter &painter, VisualRow row, const RowLayouts::Row &own, qreal top) const
{
    const auto [start, end] = m_rows.row(row.line, row.row);
    const qsizetype lineStart = m_buffer.lineStart(row.line);
    const qsizetype from = std::clamp(selectionStart() - lineStart, start, end) - start;
    const qsizetype to = std::clamp(selectionEnd() - lineStart, start, end) - start;
    own.draw(painter, QPointF(textLeft(), top), m_layouts.ascent(), from, to, selectedFormat());
    if (m_rows.isLastRow(row.line, row.row) && breakSelected(row.line)) {
        const qreal textEnd = own.rightToLeft() ? own.left() : own.right();
        paintSelectedBreak(painter, QPointF(textLeft() + textEnd, top), own.rightToLeft());
    }
}
