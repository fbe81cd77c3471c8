/*
 * Counts text in grapheme clusters, leaving out line breaks, and keeps counts up to date without
 * recounting everything. CharacterTally holds the total and recounts just a stretch around each
 * edit; RangeCount remembers the last range asked for and adjusts its count. Both cut the text at
 * settled places, where no cluster can span the cut. Around an edit the order matters: the tally's
 * beforeEdit, then the range's, both on the old buffer, then the tally's afterEdit on the new one,
 * then the range's.
 */
#include "document/charactercount.h"

#include <unicode/uchar.h>
#include <unicode/ubrk.h>

#include <memory>

namespace {

struct CloseBreakIterator
{
    void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
};

UBreakIterator *clusters()
{
    // One iterator per thread, since it carries the text and position of the current count. It is
    // opened once: if that fails, null stays and this thread counts UTF-16 units instead.
    thread_local std::unique_ptr<UBreakIterator, CloseBreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UBreakIterator, CloseBreakIterator> opened(ubrk_open(UBRK_CHARACTER, "ja", nullptr, 0, &status));
        return U_SUCCESS(status) ? std::move(opened) : nullptr;
    }();
    return iterator.get();
}

// Neither joins its neighbour nor lets a rule look across it.
bool standsAlone(char32_t c)
{
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
    case U_GCB_CONTROL:
    case U_GCB_CR:
    case U_GCB_LF:
        // Pictographs can have the break class Other and still join after a zero-width joiner, so
        // they are ruled out separately.
        return !u_hasBinaryProperty(UChar32(c), UCHAR_EXTENDED_PICTOGRAPHIC);
    default:
        return false;
    }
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

qsizetype of(QStringView text)
{
    UBreakIterator *iterator = clusters();
    UErrorCode status = U_ZERO_ERROR;
    if (iterator)
        ubrk_setText(iterator, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &status);
    if (!iterator || U_FAILURE(status))
        return text.size();
    qsizetype count = 0;
    // The boundary at the end of the text starts no cluster and is not counted. "a\r\nb" has
    // boundaries at 0, 1, 3 and 4; the cluster at 1 is a line break, so the count is 2.
    for (int32_t at = ubrk_first(iterator); at != UBRK_DONE && at < text.size(); at = ubrk_next(iterator)) {
        if (text[at] != u'\r' && text[at] != u'\n')
            ++count;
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

void CharacterTally::recount(const TextBuffer &buffer)
{
    m_total = CharacterCount::of(buffer.text());
    ++m_revision;
}

// The settled places are looked for outside the edit, so that the characters either
// side of them are the same before and after it.
void CharacterTally::beforeEdit(const TextBuffer &buffer, qsizetype position, qsizetype removed)
{
    // Starts one unit outside the edit, so that the units beside each cut are untouched by it;
    // both walks end at the latest at the buffer's ends, which are settled. Removing "c" from
    // "abcdef" (position 2) gives 1 to 4, "bcd", so m_before is 3.
    m_from = std::max<qsizetype>(position - 1, 0);
    while (!CharacterCount::isSettled(buffer, m_from))
        --m_from;
    m_to = std::min(position + removed + 1, buffer.size());
    while (!CharacterCount::isSettled(buffer, m_to))
        ++m_to;
    m_removed = removed;
    m_before = countOf(buffer, m_from, m_to);
}

void CharacterTally::afterEdit(const TextBuffer &buffer, qsizetype inserted)
{
    // The end shifts by the change in length. If "XY" replaced that "c", the stretch is 1 to 4 - 1
    // + 2 = 5, "bXYd", and the total grows by 4 - 3 = 1.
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
    // When one end stays, as while a selection is extended, only the difference is counted: from
    // 10–50 to 10–53 adds the count of 50–53. The seam must be settled, or a cluster across it
    // would be counted in both parts.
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

// Cuts the remembered range back to the start of the tally's stretch, whose text before it the
// edit leaves alone. With 2–40 remembered and an edge at 30, the count of 30–40 is taken off and
// 2–30 stays usable. A range that starts after the edge is dropped.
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
    // Takes over the tally's new revision, so the tally must have finished its own afterEdit;
    // without this the next call recounts the whole range.
    if (m_keptThroughEdit)
        m_revision = tally.revision();
    m_keptThroughEdit = false;
}
