#include "textview/linerows.h"

#include "textview/wraprules.h"

#include <algorithm>

namespace {
// Lines whose rows are kept; past it they are let go and found again when asked.
constexpr size_t kKeptLines = 4096;

char32_t codePointAt(QStringView text, qsizetype at, qsizetype &units)
{
    const QChar c = text[at];
    units = 1;
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[at + 1]);
    }
    return c.unicode();
}
} // namespace

void LineRows::setWidth(qreal width)
{
    if (width == m_width)
        return;
    m_width = width;
    clear();
}

LineRows::Rows &LineRows::rowsOf(qsizetype line)
{
    if (m_lines.size() >= kKeptLines && !m_lines.contains(line))
        clear();
    return m_lines[line];
}

bool LineRows::findNext(qsizetype line, Rows &rows)
{
    if (rows.complete)
        return false;
    const QStringView text = m_buffer.lineText(line);
    const qsizetype start = rows.starts.back();
    // The room: as many characters as fit, by their advances, one at least.
    qreal x = rows.startXs.back();
    const qreal right = x + m_width;
    qsizetype limit = start;
    while (limit < text.size()) {
        qsizetype units = 1;
        const char32_t c = codePointAt(text, limit, units);
        const qreal next = c == U'\t' ? m_style.nextTabStop(x) : x + m_style.advance(c);
        if (next > right && limit > start)
            break;
        x = next;
        limit += units;
    }
    // In a left-to-right paragraph, spaces after the last character that fits hang past
    // the right edge: a row of nothing but the space a word was followed by would show as
    // an empty row. (A right-to-left row stands at the right edge, and its spaces at the
    // end are on its left: they still take their room.)
    if (!text.isRightToLeft()) {
        while (limit < text.size() && text[limit] == u' ')
            ++limit;
    }
    if (limit >= text.size()) {
        rows.complete = true;
        return false;
    }
    const qsizetype end = WrapRules::rowEnd(text, start, limit);
    qreal endX = rows.startXs.back();
    for (qsizetype at = start; at < end;) {
        qsizetype units = 1;
        const char32_t c = codePointAt(text, at, units);
        endX = c == U'\t' ? m_style.nextTabStop(endX) : endX + m_style.advance(c);
        at += units;
    }
    rows.starts.push_back(end);
    rows.startXs.push_back(endX);
    return true;
}

qsizetype LineRows::rowOf(qsizetype line, qsizetype column)
{
    if (!wraps())
        return 0;
    Rows &rows = rowsOf(line);
    while (rows.starts.back() <= column && findNext(line, rows)) {
    }
    const auto after = std::upper_bound(rows.starts.begin(), rows.starts.end(), column);
    return qsizetype(after - rows.starts.begin()) - 1;
}

std::pair<qsizetype, qsizetype> LineRows::row(qsizetype line, qsizetype row)
{
    const qsizetype lineLength = m_buffer.lineEnd(line) - m_buffer.lineStart(line);
    if (!wraps())
        return {0, lineLength};
    Rows &rows = rowsOf(line);
    while (qsizetype(rows.starts.size()) <= row + 1 && findNext(line, rows)) {
    }
    const qsizetype last = qsizetype(rows.starts.size()) - 1;
    row = std::min(row, last);
    return {rows.starts[size_t(row)], row < last ? rows.starts[size_t(row + 1)] : lineLength};
}

bool LineRows::isLastRow(qsizetype line, qsizetype row)
{
    if (!wraps())
        return true;
    Rows &rows = rowsOf(line);
    while (qsizetype(rows.starts.size()) <= row + 1 && findNext(line, rows)) {
    }
    return row + 1 >= qsizetype(rows.starts.size());
}

qsizetype LineRows::rowCount(qsizetype line)
{
    if (!wraps())
        return 1;
    Rows &rows = rowsOf(line);
    while (findNext(line, rows)) {
    }
    return qsizetype(rows.starts.size());
}

std::optional<std::pair<qsizetype, qsizetype>> LineRows::foundRow(qsizetype line, qsizetype row) const
{
    if (!wraps())
        return row == 0 ? std::optional(std::pair<qsizetype, qsizetype>(0, -1)) : std::nullopt;
    const auto found = m_lines.find(line);
    if (found == m_lines.end())
        return std::nullopt;
    const Rows &rows = found->second;
    const qsizetype last = qsizetype(rows.starts.size()) - 1;
    if (row < last)
        return std::pair(rows.starts[size_t(row)], rows.starts[size_t(row + 1)]);
    if (row == last && rows.complete)
        return std::pair(rows.starts[size_t(row)], qsizetype(-1));
    return std::nullopt;
}

void LineRows::lineEdited(qsizetype line, qsizetype column)
{
    const auto found = m_lines.find(line);
    if (found == m_lines.end())
        return;
    Rows &rows = found->second;
    // The row before the edit may give up its last characters to a mark typed after them.
    const auto after = std::upper_bound(rows.starts.begin(), rows.starts.end(), column);
    const size_t kept = std::max<size_t>(1, size_t(after - rows.starts.begin()) - 1);
    rows.starts.resize(kept);
    rows.startXs.resize(kept);
    rows.complete = false;
}
