#pragma once

#include "textview/linechunks.h"

#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;

// The rows of lines with right-to-left text, each shaped as a paragraph of its own in the
// direction of its line's: a row's runs are ordered within the row, not within the line,
// so such a row is no part of its line's layout. A row of a right-to-left paragraph
// stands at the right end of the width. Rows are short: each is shaped whole, and the
// last few hundred are kept for as long as their text, direction, width and composition
// stay the same.
//
// Columns and x count from the row's start and its left edge.
class RowLayouts
{
public:
    // Input the input method is still composing, shown at a column of the row.
    struct Preedit
    {
        qsizetype column = -1; // none
        QString text;
        QList<QTextLayout::FormatRange> formats; // from the composition's start
        friend bool operator==(const Preedit &, const Preedit &) = default;
    };

    class Row
    {
    public:
        Row(const ChunkStyle &style, QStringView text, bool rightToLeft, qreal width, const Preedit &preedit);
        bool shows(QStringView text, bool rightToLeft, qreal width, const Preedit &preedit) const;
        qreal x(qsizetype column) const;
        qsizetype column(qreal x) const;
        // Where the input method's own caret stands inside the composition.
        qreal preeditX(int preeditCursor) const;
        // Where the row's text begins and ends, left to right.
        qreal left() const { return m_left; }
        qreal right() const { return m_left + m_layout.lineAt(0).naturalTextWidth(); }
        bool rightToLeft() const { return m_rightToLeft; }
        void draw(QPainter &painter, QPointF topLeft, qreal ascent, qsizetype selectedFrom, qsizetype selectedTo,
                  const QTextCharFormat &selected) const;

    private:
        int toLayout(qsizetype column) const; // past the composition
        QString m_text;
        Preedit m_preedit;
        bool m_rightToLeft;
        qreal m_width;
        QTextLayout m_layout;
        qreal m_left = 0;
    };

    explicit RowLayouts(const ChunkStyle &style) : m_style(style) {}
    const Row &row(QStringView text, bool rightToLeft, qreal width, const Preedit &preedit);
    // The face changed.
    void clear() { m_rows.clear(); }

private:
    const ChunkStyle &m_style;
    std::vector<std::unique_ptr<Row>> m_rows; // the most recently asked for last
};
