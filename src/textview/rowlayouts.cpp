/*
 * Shapes each row as one unwrapped QTextLayout line and keeps the results in a list ordered by
 * last use. A request is compared with the kept rows by text, direction, width and composition: a
 * match moves to the end, a miss is shaped anew, and a full list first drops its front row.
 * Callers' columns leave the composition out while layout positions include it, so they are
 * converted on the way in and out.
 */
#include "textview/rowlayouts.h"

#include "textview/chunkedges.h"

#include <QPainter>

#include <algorithm>

namespace {
// More than the rows of a screen, so painting a view meets each of its rows shaped.
constexpr size_t kKeptRows = 512;
} // namespace

RowLayouts::Row::Row(const ChunkStyle &style, QStringView text, bool rightToLeft, qreal width, const Preedit &preedit)
    : m_text(text.toString()), m_preedit(preedit), m_rightToLeft(rightToLeft), m_width(width),
      m_layout(displayText(text), style.font())
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Spaces at the end then count in naturalTextWidth(), so a right-to-left row's left edge
    // leaves room for them.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTabStopDistance(style.tabStop());
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); // the row is placed here, not by the layout
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    if (preedit.column >= 0) {
        m_layout.setPreeditArea(int(preedit.column), preedit.text);
        QList<QTextLayout::FormatRange> formats = preedit.formats;
        for (QTextLayout::FormatRange &range : formats)
            range.start += int(preedit.column);
        m_layout.setFormats(formats);
    }
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    line.setLeadingIncluded(true);
    line.setPosition(QPointF(0, 0));
    m_layout.endLayout();
    // A row 120 wide in a width of 300 starts at 180; one wider than the width starts at 0.
    if (rightToLeft)
        m_left = std::max<qreal>(0, width - line.naturalTextWidth());
}

bool RowLayouts::Row::shows(QStringView text, bool rightToLeft, qreal width, const Preedit &preedit) const
{
    return rightToLeft == m_rightToLeft && width == m_width && preedit == m_preedit && text == m_text;
}

int RowLayouts::Row::toLayout(qsizetype column) const
{
    // The composition's own column maps to its start: with 3 units composed at column 5, 5 stays 5
    // and 6 becomes 9.
    const bool after = m_preedit.column >= 0 && column > m_preedit.column;
    return int(column + (after ? m_preedit.text.size() : 0));
}

qreal RowLayouts::Row::x(qsizetype column) const
{
    return m_left + m_layout.lineAt(0).cursorToX(toLayout(column));
}

// Inside the composition, the column it stands at.
qsizetype RowLayouts::Row::column(qreal x) const
{
    const qsizetype at = m_layout.lineAt(0).xToCursor(x - m_left, QTextLine::CursorBetweenCharacters);
    if (m_preedit.column < 0 || at <= m_preedit.column)
        return at;
    // With 3 units composed at 5, positions 6 to 8 give 5 and 9 gives 6.
    return std::max(m_preedit.column, at - m_preedit.text.size());
}

qreal RowLayouts::Row::preeditX(int preeditCursor) const
{
    return m_left + m_layout.lineAt(0).cursorToX(int(m_preedit.column) + preeditCursor);
}

void RowLayouts::Row::draw(QPainter &painter, QPointF topLeft, qreal ascent, qsizetype selectedFrom,
                           qsizetype selectedTo, const QTextCharFormat &selected) const
{
    QList<QTextLayout::FormatRange> selections;
    if (selectedFrom < selectedTo)
        selections.append({toLayout(selectedFrom), toLayout(selectedTo) - toLayout(selectedFrom), selected});
    // Shaped with a fallback face, the row keeps the grid's baseline.
    m_layout.draw(&painter, topLeft + QPointF(m_left, ascent - m_layout.lineAt(0).ascent()), selections);
}

const RowLayouts::Row &RowLayouts::row(QStringView text, bool rightToLeft, qreal width, const Preedit &preedit)
{
    const auto found = std::find_if(m_rows.rbegin(), m_rows.rend(), [&](const std::unique_ptr<Row> &row) {
        return row->shows(text, rightToLeft, width, preedit);
    });
    if (found != m_rows.rend()) {
        // The rotation moves the pointers, not the rows, so a reference given out earlier stays
        // valid until its row is dropped or the list is cleared.
        std::rotate(found.base() - 1, found.base(), m_rows.end()); // to the end: used last
        return *m_rows.back();
    }
    if (m_rows.size() >= kKeptRows)
        m_rows.erase(m_rows.begin());
    m_rows.push_back(std::make_unique<Row>(m_style, text, rightToLeft, width, preedit));
    return *m_rows.back();
}
