#include "print/linebreaker.h"

#include <algorithm>

qsizetype BodyLineBreaker::nextCrLf()
{
    if (m_crLf < m_position) {
        m_crLf = m_text.indexOf(u"\r\n", m_position);
        if (m_crLf < 0)
            m_crLf = m_text.size(); // none left: never looked up again
    }
    return m_crLf;
}

QStringView BodyLineBreaker::takeLine()
{
    const qsizetype breakAt = nextCrLf();
    const qsizetype room = breakAt - m_position;
    const qsizetype start = room == 0 ? 0 : std::clamp(predictedLength(room), qsizetype(1), room);
    const qsizetype length = adjustBreak(fittingLength(room, start), room);
    const QStringView line = m_text.sliced(m_position, length);
    m_position = length < room ? m_position + length : std::min(breakAt + 2, m_text.size());
    return line;
}

bool BodyLineBreaker::prefixFits(qsizetype length) const
{
    return m_column.fits(m_column.width(m_text.sliced(m_position, length)));
}

// How many characters would fit if widths simply added up.
qsizetype BodyLineBreaker::predictedLength(qsizetype room)
{
    double width = 0;
    for (qsizetype i = 0; i < room; ++i) {
        const QChar c = m_text[m_position + i];
        auto known = m_characterWidths.constFind(c.unicode());
        if (known == m_characterWidths.cend())
            known = m_characterWidths.insert(c.unicode(), m_column.width(QStringView(&c, 1)));
        width += *known;
        if (!m_column.fits(width))
            return i;
    }
    return room;
}

// The most characters of the room before the next CR LF whose prefix fits, searched for
// from the length `start`.
qsizetype BodyLineBreaker::fittingLength(qsizetype room, qsizetype start) const
{
    if (room == 0)
        return 0;
    // Invariant: the prefix of length `fitting` fits (0 always does), `failing` does not
    // (room + 1 stands for "beyond the room").
    qsizetype fitting = 0;
    qsizetype failing = room + 1;
    if (prefixFits(start)) {
        fitting = start;
        for (qsizetype step = 1; fitting + step <= room; step *= 2) {
            if (!prefixFits(fitting + step)) {
                failing = fitting + step;
                break;
            }
            fitting += step;
        }
    } else {
        failing = start;
        for (qsizetype step = 1; failing - step >= 1; step *= 2) {
            if (prefixFits(failing - step)) {
                fitting = failing - step;
                break;
            }
            failing -= step;
        }
    }
    while (failing - fitting > 1) {
        const qsizetype middle = fitting + (failing - fitting) / 2;
        (prefixFits(middle) ? fitting : failing) = middle;
    }
    return fitting;
}

// A break inside a surrogate pair moves before it; a line that would take nothing takes
// its first character (or pair) alone, and ends there if the CR LF follows.
qsizetype BodyLineBreaker::adjustBreak(qsizetype length, qsizetype room) const
{
    if (length >= room)
        return room;
    const auto at = [&](qsizetype index) { return m_text[m_position + index]; };
    if (length > 0 && at(length - 1).isHighSurrogate() && at(length).isLowSurrogate())
        --length;
    if (length == 0)
        length = room > 1 && at(0).isHighSurrogate() && at(1).isLowSurrogate() ? 2 : 1;
    return length;
}
