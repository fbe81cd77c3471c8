#include "textview/charactercount.h"

#include "textview/breakiterators.h"

#include <unicode/uchar.h>
#include <unicode/ubrk.h>

#include <bitset>

namespace {

// Neither joins its neighbour nor lets a rule look across it.
bool standsAlone(char32_t c)
{
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
    case U_GCB_CONTROL:
    case U_GCB_CR:
    case U_GCB_LF:
        return !u_hasBinaryProperty(UChar32(c), UCHAR_EXTENDED_PICTOGRAPHIC);
    default:
        return false;
    }
}

// standsAlone() of every unit of the basic plane, a surrogate never; looked up once.
const std::bitset<0x10000> &unitsStandingAlone()
{
    static const std::bitset<0x10000> table = [] {
        std::bitset<0x10000> alone;
        for (char32_t c = 0; c < 0x10000; ++c)
            alone[c] = !QChar::isSurrogate(c) && standsAlone(c);
        return alone;
    }();
    return table;
}

// Between two units that stand alone, but for a CR LF, clusters are cut whatever else
// the text holds.
bool cutBetween(const std::bitset<0x10000> &alone, char16_t before, char16_t after)
{
    return alone[before] && alone[after] && !(before == u'\r' && after == u'\n');
}

qsizetype clustersOf(QStringView piece)
{
    UBreakIterator *iterator = BreakIterators::graphemes();
    UErrorCode status = U_ZERO_ERROR;
    if (iterator)
        ubrk_setText(iterator, reinterpret_cast<const UChar *>(piece.utf16()), int32_t(piece.size()), &status);
    if (!iterator || U_FAILURE(status))
        return piece.size();
    qsizetype count = 0;
    for (int32_t at = ubrk_first(iterator); at != UBRK_DONE && at < piece.size(); at = ubrk_next(iterator)) {
        if (piece[at] != u'\r' && piece[at] != u'\n')
            ++count;
    }
    return count;
}

// The code point that ends at position, or -1 inside a surrogate pair.
char32_t before(const TextBuffer &buffer, qsizetype position)
{
    const QChar c = buffer.at(position - 1);
    if (!c.isLowSurrogate() || position < 2 || !buffer.at(position - 2).isHighSurrogate())
        return c.unicode();
    return QChar::surrogateToUcs4(buffer.at(position - 2), c);
}

char32_t after(const TextBuffer &buffer, qsizetype position)
{
    const QChar c = buffer.at(position);
    if (!c.isHighSurrogate() || position + 1 >= buffer.size() || !buffer.at(position + 1).isLowSurrogate())
        return c.unicode();
    return QChar::surrogateToUcs4(c, buffer.at(position + 1));
}

qsizetype countOf(const TextBuffer &buffer, qsizetype from, qsizetype to)
{
    return CharacterCount::of(buffer.mid(from, to - from));
}

} // namespace

namespace CharacterCount {

// The text is taken in pieces between the places where clusters are cut whatever the
// text holds: a piece of one unit is a character (or a break), and only a longer one
// (marks, pairs, sequences) goes through ICU's cluster rules.
qsizetype of(QStringView text)
{
    const std::bitset<0x10000> &alone = unitsStandingAlone();
    qsizetype count = 0;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = from + 1;
        while (to < text.size() && !cutBetween(alone, text[to - 1].unicode(), text[to].unicode()))
            ++to;
        if (to - from > 1)
            count += clustersOf(text.sliced(from, to - from));
        else if (text[from] != u'\r' && text[from] != u'\n')
            ++count;
        from = to;
    }
    return count;
}

bool isSettled(const TextBuffer &buffer, qsizetype position)
{
    if (position <= 0 || position >= buffer.size())
        return true;
    if (buffer.at(position).isLowSurrogate() && buffer.at(position - 1).isHighSurrogate())
        return false;
    const char32_t left = before(buffer, position), right = after(buffer, position);
    return standsAlone(left) && standsAlone(right) && !(left == U'\r' && right == U'\n');
}

} // namespace CharacterCount

void CharacterTally::recount()
{
    m_total = -1;
    ++m_revision;
}

qsizetype CharacterTally::total(const TextBuffer &buffer)
{
    if (!known())
        m_total = CharacterCount::of(buffer.text());
    return m_total;
}

// The settled places are looked for outside the edit, so that the characters either
// side of them are the same before and after it.
void CharacterTally::beforeEdit(const TextBuffer &buffer, qsizetype position, qsizetype removed)
{
    m_from = std::max<qsizetype>(position - 1, 0);
    while (!CharacterCount::isSettled(buffer, m_from))
        --m_from;
    m_to = std::min(position + removed + 1, buffer.size());
    while (!CharacterCount::isSettled(buffer, m_to))
        ++m_to;
    m_removed = removed;
    m_before = known() ? countOf(buffer, m_from, m_to) : 0;
}

void CharacterTally::afterEdit(const TextBuffer &buffer, qsizetype inserted)
{
    if (known())
        m_total += countOf(buffer, m_from, m_to - m_removed + inserted) - m_before;
    ++m_revision;
}

qsizetype RangeCount::of(const TextBuffer &buffer, const CharacterTally &tally, qsizetype from, qsizetype to)
{
    if (from >= to)
        return 0;
    const bool known = m_revision == tally.revision();
    if (known && from == m_from && to == m_to)
        return m_count;
    if (known && from == m_from && CharacterCount::isSettled(buffer, std::min(to, m_to)))
        m_count += to > m_to ? countOf(buffer, m_to, to) : -countOf(buffer, to, m_to);
    else if (known && to == m_to && CharacterCount::isSettled(buffer, std::max(from, m_from)))
        m_count += from < m_from ? countOf(buffer, from, m_from) : -countOf(buffer, m_from, from);
    else
        m_count = countOf(buffer, from, to);
    m_from = from;
    m_to = to;
    m_revision = tally.revision();
    return m_count;
}

void RangeCount::beforeEdit(const TextBuffer &buffer, const CharacterTally &tally)
{
    const qsizetype edge = tally.editFrom();
    m_keptThroughEdit = m_revision == tally.revision() && m_from <= edge;
    if (m_keptThroughEdit && m_to > edge) {
        m_count -= countOf(buffer, edge, m_to);
        m_to = edge;
    }
}

void RangeCount::afterEdit(const CharacterTally &tally)
{
    if (m_keptThroughEdit)
        m_revision = tally.revision();
    m_keptThroughEdit = false;
}
