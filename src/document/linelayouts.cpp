/*
 * Shapes the lines of a TextBuffer on demand and caches the results by line number. layout returns
 * the cached QTextLayout or has makeLayout build one, with the preedit text placed in it if the
 * line is the one being composed in. A layout is never updated in place: linesChanged drops the
 * rewritten lines, setPreedit and clearPreedit the composed ones, and setFont the whole cache.
 */
#include "document/linelayouts.h"

#include <QFontMetricsF>
#include <QTextOption>

#include <cmath>

namespace {
// More lines than any window shows; past it the cache starts again.
constexpr size_t kCachedLines = 2048;

// Separators that would end a layout line are shown as spaces: each line is one row.
QString displayText(QString text)
{
    // One character replaces one, so columns in the layout still match those in the buffer.
    for (QChar &c : text) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}
}

LineLayouts::LineLayouts(const TextBuffer &buffer) : m_buffer(buffer) {}

void LineLayouts::setFont(const QFont &font)
{
    m_font = font;
    clear();
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_lineHeight = std::ceil(metrics.lineSpacing());
    m_tabStop = 0; // measured with the first line laid out: an empty window shapes nothing
}

QTextLayout &LineLayouts::layout(qsizetype line)
{
    auto found = m_layouts.find(line);
    if (found != m_layouts.end())
        return *found->second;
    // Only the map is emptied, so m_widest keeps its value; references handed out earlier end
    // here.
    if (m_layouts.size() >= kCachedLines)
        m_layouts.clear();
    auto made = makeLayout(line);
    // Grows only, until clear: shortening the widest line does not lower it.
    m_widest = std::max(m_widest, made->lineAt(0).naturalTextWidth());
    return *m_layouts.emplace(line, std::move(made)).first->second;
}

std::unique_ptr<QTextLayout> LineLayouts::makeLayout(qsizetype line)
{
    auto layout = std::make_unique<QTextLayout>(displayText(m_buffer.lineText(line)), m_font);
    if (m_tabStop <= 0)
        m_tabStop = 8 * QFontMetricsF(m_font).horizontalAdvance(u'a');
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(m_tabStop);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (line == m_preeditLine) {
        layout->setPreeditArea(int(m_preeditColumn), m_preedit);
        layout->setFormats(m_preeditFormats);
    }
    // One createLine takes the whole line, as wrapping is off and displayText has removed the
    // separators; layout relies on this when it measures lineAt(0).
    layout->beginLayout();
    QTextLine row = layout->createLine();
    row.setLeadingIncluded(true);
    row.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

void LineLayouts::forget(qsizetype line)
{
    m_layouts.erase(line);
}

void LineLayouts::linesChanged(const TextBuffer::LinesChanged &change)
{
    // Rewritten lines go; the lines after them keep their layouts under new numbers.
    const qsizetype shift = change.newLines - change.oldLines;
    const qsizetype oldEnd = change.firstLine + change.oldLines;
    std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> kept;
    kept.reserve(m_layouts.size());
    for (auto &[line, layout] : m_layouts) {
        if (line < change.firstLine)
            kept.emplace(line, std::move(layout));
        else if (line >= oldEnd)
            kept.emplace(line + shift, std::move(layout));
    }
    m_layouts = std::move(kept);
}

void LineLayouts::clear()
{
    m_layouts.clear();
    m_widest = 0;
}

void LineLayouts::setPreedit(qsizetype line, qsizetype column, const QString &text,
                             const QList<QTextLayout::FormatRange> &formats)
{
    // The preedit is built into the layout, so both the line it leaves and the line it enters must
    // be laid out again. Without an earlier preedit the line is -1 and nothing is erased.
    forget(m_preeditLine);
    m_preeditLine = line;
    m_preeditColumn = column;
    m_preedit = text;
    m_preeditFormats.clear();
    for (QTextLayout::FormatRange range : formats) {
        range.start += int(column); // the input method counts from the preedit's start
        m_preeditFormats.append(range);
    }
    forget(line);
}

void LineLayouts::clearPreedit()
{
    if (m_preeditLine < 0)
        return;
    forget(m_preeditLine);
    m_preeditLine = -1;
    m_preedit.clear();
    m_preeditFormats.clear();
}

int LineLayouts::toLayoutColumn(qsizetype line, qsizetype column) const
{
    const bool afterPreedit = line == m_preeditLine && column >= m_preeditColumn;
    // With 3 composed characters at column 5, column 4 stays 4 and column 5 becomes 8.
    return int(column + (afterPreedit ? m_preedit.size() : 0));
}

qsizetype LineLayouts::fromLayoutColumn(qsizetype line, int layoutColumn) const
{
    if (line != m_preeditLine || layoutColumn <= m_preeditColumn)
        return layoutColumn;
    // With the same 3 at column 5, layout column 9 gives 6, while 7, inside the preedit, is held
    // at 5.
    return std::max<qsizetype>(m_preeditColumn, layoutColumn - m_preedit.size());
}
