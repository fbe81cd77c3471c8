#pragma once

#include <QString>
#include <QStringView>

// UTF-16 units with a gap where the last edit was: typing on at the same place costs no
// more in a large text than in a small one, and an edit elsewhere moves only the units
// between the two places. The whole text is made contiguous when it is asked for, by
// closing the gap in place, and then shared with the caller.
class GapText
{
public:
    qsizetype size() const { return m_units.size() - gapSize(); }
    QChar at(qsizetype position) const { return m_units.constData()[position < m_gapStart ? position : position + gapSize()]; }
    QString mid(qsizetype position, qsizetype length) const;
    // The units in place, the gap moved out of them to their nearer end: only units of
    // the range move, so a view of a range apart from it stays valid. Views last until
    // the next edit, assign() or whole().
    QStringView contiguous(qsizetype position, qsizetype length) const;
    // Closes the gap; the string stays shared until the next edit.
    const QString &whole() const;

    void assign(const QString &text);
    void replace(qsizetype position, qsizetype removed, QStringView inserted);

private:
    qsizetype gapSize() const { return m_gapEnd - m_gapStart; }
    void moveGap(qsizetype position) const;
    void reserveGap(qsizetype units);

    // Made contiguous by whole(), which leaves the text as it reads.
    mutable QString m_units;
    mutable qsizetype m_gapStart = 0;
    mutable qsizetype m_gapEnd = 0;
};
