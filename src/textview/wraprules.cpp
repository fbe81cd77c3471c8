#include "textview/wraprules.h"

#include "textview/breakiterators.h"

#include <unicode/uchar.h>
#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <string>

namespace {

// A row looks this far back from its limit for a place to break; a longer unbroken run
// is cut where the room ends.
constexpr qsizetype kReach = 1024;
// Breaks nearer than this to the window's cut may differ from the whole line's.
constexpr qsizetype kSettled = 32;

// Those the breaker leaves to the strictness, or to the language, checked here by name.
constexpr char16_t kNoRowStart[] = u"’”）〕］｝〉》」』】〙〗〟｠»)]}｣"
                                   u"‐〜゠–"
                                   u"？！‼⁇⁈⁉!?"
                                   u"・：；:;･"
                                   u"。．.｡、，,､"
                                   u"ヽヾゝゞ々〻"
                                   u"ーｰ"
                                   u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                                   u"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿｧｨｩｪｫｬｭｮｯ";
constexpr char16_t kNoRowEnd[] = u"‘“（〔［｛〈《「『【〘〖〝｟«([{｢";

bool listed(const char16_t *table, char32_t c)
{
    return c <= 0xffff && std::char_traits<char16_t>::find(table, std::char_traits<char16_t>::length(table), char16_t(c));
}

char32_t codePointAt(QStringView line, qsizetype at)
{
    UChar32 c;
    U16_GET(reinterpret_cast<const UChar *>(line.utf16()), 0, at, line.size(), c);
    return char32_t(c);
}

char32_t codePointBefore(QStringView line, qsizetype at)
{
    UChar32 c;
    U16_PREV(reinterpret_cast<const UChar *>(line.utf16()), 0, at, c);
    return char32_t(c);
}

// The breaks of one kind in line[from, to), walked back from a column.
class Breaks
{
public:
    Breaks(UBreakIterator *iterator, QStringView line, qsizetype from, qsizetype to)
        : m_iterator(iterator), m_from(from)
    {
        UErrorCode status = U_ZERO_ERROR;
        const QStringView part = line.sliced(from, to - from);
        if (m_iterator)
            ubrk_setText(m_iterator, reinterpret_cast<const UChar *>(part.utf16()), int32_t(part.size()), &status);
        if (U_FAILURE(status))
            m_iterator = nullptr;
    }
    // The last break before column; none (-1) below the window.
    qsizetype before(qsizetype column) const
    {
        if (!m_iterator)
            return -1;
        const int32_t at = ubrk_preceding(m_iterator, int32_t(column - m_from));
        return at == UBRK_DONE ? -1 : m_from + at;
    }
    qsizetype after(qsizetype column) const
    {
        if (!m_iterator)
            return column + 1;
        const int32_t at = ubrk_following(m_iterator, int32_t(column - m_from));
        return at == UBRK_DONE ? -1 : m_from + at;
    }

private:
    UBreakIterator *m_iterator;
    qsizetype m_from;
};

bool rulesAllowBreak(QStringView line, qsizetype at)
{
    return WrapRules::mayBeginRow(codePointAt(line, at)) && WrapRules::mayEndRow(codePointBefore(line, at));
}

// Where the room ends, moved back to a grapheme boundary; at least one grapheme.
qsizetype forcedEnd(QStringView line, qsizetype start, qsizetype limit)
{
    const qsizetype to = std::min(line.size(), limit + kSettled);
    const Breaks graphemes(BreakIterators::graphemes(), line, start, to);
    const qsizetype before = graphemes.before(limit + 1);
    if (before > start)
        return before;
    const qsizetype after = graphemes.after(start);
    return after > start ? after : std::min(line.size(), limit);
}

} // namespace

namespace WrapRules {

bool mayBeginRow(char32_t c)
{
    if (listed(kNoRowStart, c))
        return false;
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_LINE_BREAK)) {
    case U_LB_CLOSE_PUNCTUATION:
    case U_LB_CLOSE_PARENTHESIS:
    case U_LB_EXCLAMATION:
    case U_LB_INFIX_NUMERIC:
    case U_LB_NONSTARTER:
    case U_LB_CONDITIONAL_JAPANESE_STARTER:
        return false;
    default:
        return true;
    }
}

bool mayEndRow(char32_t c)
{
    return !listed(kNoRowEnd, c) && u_getIntPropertyValue(UChar32(c), UCHAR_LINE_BREAK) != U_LB_OPEN_PUNCTUATION;
}

qsizetype rowEnd(QStringView line, qsizetype start, qsizetype limit)
{
    if (limit >= line.size())
        return line.size();
    limit = std::max(limit, start + 1);
    const qsizetype from = std::max(start, limit - kReach);
    const qsizetype to = std::min(line.size(), limit + kSettled);
    const qsizetype settledFrom = from == start ? start : from + kSettled;
    const Breaks breaks(BreakIterators::lines(), line, from, to);
    for (qsizetype at = breaks.before(limit + 1); at > start && at >= settledFrom; at = breaks.before(at)) {
        if (rulesAllowBreak(line, at))
            return at;
    }
    return forcedEnd(line, start, limit);
}

} // namespace WrapRules
