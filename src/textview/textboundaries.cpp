#include "textview/textboundaries.h"

#include <QList>
#include <QString>

#include <unicode/uchar.h>
#include <unicode/ubrk.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Boundaries nearer than this to a window's cut may differ from the whole line's.
constexpr qsizetype kSettled = 32;
constexpr qsizetype kFirstReach = 256;

struct CloseBreakIterator
{
    void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
};

UBreakIterator *wordIterator()
{
    // Opening one loads the rules and the dictionary: each thread keeps its own.
    thread_local std::unique_ptr<UBreakIterator, CloseBreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UBreakIterator, CloseBreakIterator> opened(ubrk_open(UBRK_WORD, "ja", nullptr, 0, &status));
        return U_SUCCESS(status) ? std::move(opened) : nullptr;
    }();
    return iterator.get();
}

// The boundaries of the line that a window of `reach` either side of column settles.
class Window
{
public:
    Window(QStringView line, qsizetype column, qsizetype reach)
        : m_from(std::max<qsizetype>(0, column - reach)), m_to(std::min(line.size(), column + reach)),
          m_reachesStart(m_from == 0), m_reachesEnd(m_to == line.size())
    {
        UBreakIterator *words = wordIterator();
        UErrorCode status = U_ZERO_ERROR;
        const QStringView part = line.sliced(m_from, m_to - m_from);
        if (words)
            ubrk_setText(words, reinterpret_cast<const UChar *>(part.utf16()), int32_t(part.size()), &status);
        if (!words || U_FAILURE(status)) {
            m_boundaries = {m_from, m_to}; // no iterator: the window is one word
            return;
        }
        for (int32_t at = ubrk_first(words); at != UBRK_DONE; at = ubrk_next(words)) {
            if (settled(m_from + at))
                m_boundaries.push_back(m_from + at);
        }
    }
    // The last boundary at or before column and the first after it, where the window settles them.
    std::optional<qsizetype> atOrBefore(qsizetype column) const
    {
        const auto after = std::upper_bound(m_boundaries.begin(), m_boundaries.end(), column);
        return after == m_boundaries.begin() ? std::nullopt : std::optional(*(after - 1));
    }
    std::optional<qsizetype> after(qsizetype column) const
    {
        const auto after = std::upper_bound(m_boundaries.begin(), m_boundaries.end(), column);
        return after == m_boundaries.end() ? std::nullopt : std::optional(*after);
    }

private:
    bool settled(qsizetype at) const
    {
        return (m_reachesStart || at - m_from >= kSettled) && (m_reachesEnd || m_to - at >= kSettled);
    }

    qsizetype m_from, m_to;
    bool m_reachesStart, m_reachesEnd;
    std::vector<qsizetype> m_boundaries;
};

// The smallest window that settles what `found` looks for.
template <typename Find>
qsizetype settledBoundary(QStringView line, qsizetype column, Find found)
{
    for (qsizetype reach = kFirstReach;; reach *= 2) {
        if (const std::optional<qsizetype> boundary = found(Window(line, column, reach + kSettled)))
            return *boundary;
    }
}

// The boundaries either side of column, column excluded; the line's ends count as two.
qsizetype boundaryAfter(QStringView line, qsizetype column)
{
    return settledBoundary(line, column, [column](const Window &window) { return window.after(column); });
}

qsizetype boundaryBefore(QStringView line, qsizetype column)
{
    return settledBoundary(line, column, [column](const Window &window) { return window.atOrBefore(column - 1); });
}

bool isCombiningMark(char32_t c)
{
    const auto category = u_charType(UChar32(c));
    const bool mark = category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK || category == U_ENCLOSING_MARK;
    return mark && !u_hasBinaryProperty(UChar32(c), UCHAR_VARIATION_SELECTOR);
}

} // namespace

namespace TextBoundaries {

qsizetype nextWord(QStringView line, qsizetype column)
{
    if (column >= line.size())
        return line.size();
    qsizetype at = boundaryAfter(line, column);
    while (at < line.size() && line[at].isSpace()) // spaces after the word are stepped over
        at = boundaryAfter(line, at);
    return at;
}

qsizetype previousWord(QStringView line, qsizetype column)
{
    if (column <= 0)
        return 0;
    qsizetype at = boundaryBefore(line, column);
    while (at > 0 && line[at].isSpace()) // and spaces before the caret
        at = boundaryBefore(line, at);
    return at;
}

std::pair<qsizetype, qsizetype> wordAt(QStringView line, qsizetype column)
{
    if (line.isEmpty())
        return {0, 0};
    column = std::clamp<qsizetype>(column, 0, line.size() - 1);
    return {boundaryBefore(line, column + 1), boundaryAfter(line, column)};
}

qsizetype keptByBackspace(QStringView cluster)
{
    const QList<uint> codePoints = cluster.toUcs4();
    if (codePoints.size() < 2 || !std::all_of(codePoints.begin() + 1, codePoints.end(), [](uint c) { return isCombiningMark(c); }))
        return 0;
    return cluster.size() - (codePoints.back() > 0xffff ? 2 : 1);
}

} // namespace TextBoundaries
