#include "textview/linelayouts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {
// More lines than any window shows; past it the least recently used half goes.
constexpr size_t kCachedLines = 2048;
// Shaped units kept, a few hundred windows' worth; past it the least recently used half
// of the layouts goes, their measured widths stay.
constexpr qsizetype kShapedUnits = qsizetype(1) << 18;
// Lines from this long on are measured ahead of their first view, as many as the cache
// keeps well: summing the advances of a shorter one costs a view little.
constexpr qsizetype kLongLine = qsizetype(1) << 14;
constexpr qsizetype kLinesAhead = kCachedLines / 4;

bool hasBreak(QStringView text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// The use below which the older half of uses lies.
quint64 medianUse(std::vector<quint64> &uses)
{
    auto middle = uses.begin() + qsizetype(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    return *middle;
}
}

LineLayouts::LineLayouts(const TextBuffer &buffer) : m_buffer(buffer) {}

void LineLayouts::setFont(const QFont &font)
{
    m_style.setFont(font);
    clear();
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_lineHeight = std::ceil(metrics.lineSpacing());
}

void LineLayouts::setChunkSize(qsizetype units)
{
    m_style.chunkSize = std::max<qsizetype>(units, 2);
    clear();
}

void LineLayouts::clear()
{
    m_lines.clear();
    m_widest = 0;
    m_ahead = {0, m_buffer.size()};
    m_linesAhead = 0;
}

TextBuffer::LinesChanged LineLayouts::textReplaced(const TextBuffer::LinesChanged &change, qsizetype position,
                                                  QStringView removed, QStringView inserted)
{
    clearPreedit();
    aheadAfterEdit(position, removed, inserted);
    const qsizetype shift = change.newLines - change.oldLines;
    if (shift == 0 && !hasBreak(removed) && !hasBreak(inserted)) {
        // Inside one line: its chunks follow the edit, every other line stays as it is.
        const qsizetype line = m_buffer.lineOf(position);
        const auto found = m_lines.find(line);
        if (found != m_lines.end())
            found->second->edit(position - m_buffer.lineStart(line), removed.size(), inserted.size());
        return {line, 1, 1};
    }
    // Rewritten lines go; the lines after them keep their layouts under new numbers.
    const qsizetype oldEnd = change.firstLine + change.oldLines;
    std::unordered_map<qsizetype, std::unique_ptr<LineChunks>> kept;
    kept.reserve(m_lines.size());
    for (auto &[line, chunks] : m_lines) {
        if (line < change.firstLine) {
            kept.emplace(line, std::move(chunks));
        } else if (line >= oldEnd) {
            chunks->moveTo(line + shift);
            kept.emplace(line + shift, std::move(chunks));
        }
    }
    m_lines = std::move(kept);
    return change;
}

// What is still to look at follows the edit; lines that a break came into or went out of
// may be long ones.
void LineLayouts::aheadAfterEdit(qsizetype position, QStringView removed, QStringView inserted)
{
    const qsizetype delta = inserted.size() - removed.size();
    const auto moved = [&](qsizetype at) { return at <= position ? at : std::max(position, at + delta); };
    Span ahead{moved(m_ahead.from), moved(m_ahead.to)};
    if (hasBreak(removed) || hasBreak(inserted)) {
        const Span edited{m_buffer.lineStart(m_buffer.lineOf(position)), m_buffer.lineEnd(m_buffer.lineOf(position + inserted.size()))};
        ahead = ahead.from < ahead.to ? Span{std::min(ahead.from, edited.from), std::max(ahead.to, edited.to)} : edited;
    }
    m_ahead = ahead;
}

// Every line of kLongLine units holds one of the positions looked at, which are at most
// half as far apart: a text of short lines costs a look-up in the line index for each
// kLongLine / 2 units.
bool LineLayouts::measureAhead(const QDeadlineTimer &deadline)
{
    m_ahead.to = std::min(m_ahead.to, m_buffer.size());
    while (measuringAhead() && !deadline.hasExpired()) {
        const qsizetype line = m_buffer.lineOf(m_ahead.from);
        const qsizetype next = line + 1 < m_buffer.lineCount() ? m_buffer.lineStart(line + 1) : m_buffer.size();
        if (next - m_buffer.lineStart(line) < kLongLine) {
            m_ahead.from += kLongLine / 2;
            continue;
        }
        if (m_linesAhead == kLinesAhead) {
            m_ahead = {};
            break;
        }
        LineChunks &chunked = chunks(line);
        const bool whole = chunked.measureAhead(deadline);
        m_widest = std::max(m_widest, chunked.knownWidth());
        if (!whole)
            break;
        ++m_linesAhead;
        m_ahead.from = next;
    }
    return measuringAhead();
}

LineChunks &LineLayouts::chunks(qsizetype line)
{
    auto found = m_lines.find(line);
    if (found != m_lines.end())
        return *found->second;
    if (m_lines.size() >= kCachedLines)
        dropLeastRecentLines();
    auto made = std::make_unique<LineChunks>(m_style, m_buffer, line);
    if (line == m_preeditLine)
        made->setPreedit(m_preeditColumn, m_preedit, m_preeditFormats);
    return *m_lines.emplace(line, std::move(made)).first->second;
}

// Called before a line is used, so that no chunk in use is let go.
void LineLayouts::trim()
{
    if (m_style.shapedUnits > kShapedUnits)
        dropLeastRecentLayouts();
}

void LineLayouts::dropLeastRecentLines()
{
    std::vector<quint64> uses;
    uses.reserve(m_lines.size());
    for (const auto &entry : m_lines)
        uses.push_back(entry.second->lastUse());
    const quint64 median = medianUse(uses);
    std::erase_if(m_lines, [median](const auto &entry) { return entry.second->lastUse() < median; });
}

void LineLayouts::dropLeastRecentLayouts()
{
    std::vector<quint64> uses;
    for (const auto &entry : m_lines)
        entry.second->collectLayoutUses(uses);
    const quint64 median = medianUse(uses);
    for (const auto &entry : m_lines)
        entry.second->dropLayoutsUsedBefore(median);
}

// An operation that may lay chunks out and so learn how far the line reaches.
template <typename Operation>
auto LineLayouts::measuring(qsizetype line, Operation operation)
{
    trim();
    LineChunks &chunked = chunks(line);
    const auto result = operation(chunked);
    m_widest = std::max(m_widest, chunked.knownWidth());
    return result;
}

qreal LineLayouts::xAt(qsizetype line, qsizetype column)
{
    return measuring(line, [column](LineChunks &chunked) { return chunked.xAt(column); });
}

qsizetype LineLayouts::columnAt(qsizetype line, qreal x)
{
    return measuring(line, [x](LineChunks &chunked) { return chunked.columnAt(x); });
}

qsizetype LineLayouts::nextColumn(qsizetype line, qsizetype column)
{
    return chunks(line).nextColumn(column);
}

qsizetype LineLayouts::previousColumn(qsizetype line, qsizetype column)
{
    return chunks(line).previousColumn(column);
}

qreal LineLayouts::draw(QPainter &painter, qsizetype line, const LineChunks::Paint &paint)
{
    return measuring(line, [&painter, &paint](LineChunks &chunked) { return chunked.draw(painter, paint); });
}

void LineLayouts::setPreedit(qsizetype line, qsizetype column, const QString &text,
                             const QList<QTextLayout::FormatRange> &formats)
{
    clearPreedit();
    m_preeditLine = line;
    m_preeditColumn = column;
    m_preedit = text;
    m_preeditFormats = formats;
    chunks(line).setPreedit(column, text, formats);
}

void LineLayouts::clearPreedit()
{
    if (m_preeditLine < 0)
        return;
    const auto found = m_lines.find(m_preeditLine);
    if (found != m_lines.end())
        found->second->clearPreedit();
    m_preeditLine = -1;
    m_preedit.clear();
    m_preeditFormats.clear();
}

qreal LineLayouts::preeditX(int preeditCursor)
{
    return hasPreedit() ? chunks(m_preeditLine).preeditX(preeditCursor) : 0;
}
