#include "textview/rowlayouts.h"

#include "textview/chunkedges.h"

#include <QPainter>

#include <algorithm>

namespace {
// More than the rows of a screen, so painting a view meets each of its rows shaped.
constexpr size_t kKeptRows = 512;
} // namespace

RowLayouts::Row::Row(const ChunkStyle &style, QStringView text, bool rightToLeft, qreal width)
    : m_text(text.toString()), m_rightToLeft(rightToLeft), m_width(width), m_layout(displayText(text), style.font())
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTabStopDistance(style.tabStop());
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); // the row is placed here, not by the layout
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    line.setLeadingIncluded(true);
    line.setPosition(QPointF(0, 0));
    m_layout.endLayout();
    if (rightToLeft)
        m_left = std::max<qreal>(0, width - line.naturalTextWidth());
}

bool RowLayouts::Row::shows(QStringView text, bool rightToLeft, qreal width) const
{
    return rightToLeft == m_rightToLeft && width == m_width && text == m_text;
}

qreal RowLayouts::Row::x(qsizetype column) const
{
    return m_left + m_layout.lineAt(0).cursorToX(int(column));
}

qsizetype RowLayouts::Row::column(qreal x) const
{
    return m_layout.lineAt(0).xToCursor(x - m_left, QTextLine::CursorBetweenCharacters);
}

void RowLayouts::Row::draw(QPainter &painter, QPointF topLeft, qreal ascent, qsizetype selectedFrom,
                           qsizetype selectedTo, const QTextCharFormat &selected) const
{
    QList<QTextLayout::FormatRange> selections;
    if (selectedFrom < selectedTo)
        selections.append({int(selectedFrom), int(selectedTo - selectedFrom), selected});
    // Shaped with a fallback face, the row keeps the grid's baseline.
    m_layout.draw(&painter, topLeft + QPointF(m_left, ascent - m_layout.lineAt(0).ascent()), selections);
}

const RowLayouts::Row &RowLayouts::row(QStringView text, bool rightToLeft, qreal width)
{
    const auto found = std::find_if(m_rows.rbegin(), m_rows.rend(),
                                    [&](const std::unique_ptr<Row> &row) { return row->shows(text, rightToLeft, width); });
    if (found != m_rows.rend()) {
        std::rotate(found.base() - 1, found.base(), m_rows.end()); // to the end: used last
        return *m_rows.back();
    }
    if (m_rows.size() >= kKeptRows)
        m_rows.erase(m_rows.begin());
    m_rows.push_back(std::make_unique<Row>(m_style, text, rightToLeft, width));
    return *m_rows.back();
}
