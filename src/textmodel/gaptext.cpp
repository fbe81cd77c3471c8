#include "textmodel/gaptext.h"

#include <algorithm>
#include <cstring>

namespace {
// Room made beyond what an insert needs, so that typing on reallocates only now and then.
constexpr qsizetype kMinimumGap = 4096;
}

QString GapText::mid(qsizetype position, qsizetype length) const
{
    if (length <= 0)
        return {};
    QString part(length, Qt::Uninitialized);
    const qsizetype before = std::clamp<qsizetype>(m_gapStart - position, 0, length);
    const QChar *units = m_units.constData();
    std::memcpy(part.data(), units + position, size_t(before) * sizeof(QChar));
    std::memcpy(part.data() + before, units + position + before + gapSize(), size_t(length - before) * sizeof(QChar));
    return part;
}

QStringView GapText::contiguous(qsizetype position, qsizetype length) const
{
    const qsizetype end = position + length;
    if (position < m_gapStart && m_gapStart < end)
        moveGap(m_gapStart - position <= end - m_gapStart ? position : end);
    const qsizetype at = position < m_gapStart ? position : position + gapSize();
    return QStringView(m_units.constData() + at, length);
}

const QString &GapText::whole() const
{
    if (gapSize() > 0) {
        moveGap(size());
        m_units.resize(m_gapStart); // the capacity stays for the next edit
        m_gapEnd = m_gapStart;
    }
    return m_units;
}

void GapText::assign(const QString &text)
{
    m_units = text; // shared, not copied
    m_gapStart = m_gapEnd = text.size();
}

void GapText::replace(qsizetype position, qsizetype removed, QStringView inserted)
{
    moveGap(position);
    m_gapEnd += removed;
    reserveGap(inserted.size());
    if (inserted.isEmpty())
        return;
    std::memcpy(m_units.data() + m_gapStart, inserted.data(), size_t(inserted.size()) * sizeof(QChar));
    m_gapStart += inserted.size();
}

void GapText::moveGap(qsizetype position) const
{
    if (gapSize() == 0) { // an empty gap stands anywhere
        m_gapStart = m_gapEnd = position;
        return;
    }
    QChar *units = m_units.data();
    if (position < m_gapStart) {
        const qsizetype moved = m_gapStart - position;
        std::memmove(units + m_gapEnd - moved, units + position, size_t(moved) * sizeof(QChar));
        m_gapStart -= moved;
        m_gapEnd -= moved;
    } else if (position > m_gapStart) {
        const qsizetype moved = position - m_gapStart;
        std::memmove(units + m_gapStart, units + m_gapEnd, size_t(moved) * sizeof(QChar));
        m_gapStart += moved;
        m_gapEnd += moved;
    }
}

// Grows the gap by an eighth of the text at least, so that its cost spread over the
// units typed stays constant. Resizing detaches a string still shared by whole().
void GapText::reserveGap(qsizetype units)
{
    if (gapSize() >= units)
        return;
    const qsizetype tail = m_units.size() - m_gapEnd;
    const qsizetype gap = units + std::max(kMinimumGap, size() / 8);
    m_units.resize(m_gapStart + gap + tail);
    QChar *data = m_units.data();
    std::memmove(data + m_gapStart + gap, data + m_gapEnd, size_t(tail) * sizeof(QChar));
    m_gapEnd = m_gapStart + gap;
}
