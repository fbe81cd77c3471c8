#include "editing/find.h"

#include <algorithm>

namespace {

FindMatch exactFind(qsizetype from, const QString &text, const QString &search)
{
    const qsizetype index = indexOfExact(text, search, from);
    return index < 0 ? FindMatch() : FindMatch{index + 1, search.size()};
}

// A match is a run of whole characters: one that begins or ends inside the fold of a
// character (the first s of ß) is passed over.
FindMatch foldedFind(qsizetype from, const FoldedText &text, const QString &search)
{
    const QString folded = FoldedText(search).text();
    for (qsizetype index = indexOfExact(text.text(), folded, text.foldedIndex(from)); index >= 0;
         index = indexOfExact(text.text(), folded, index + 1)) {
        const qsizetype end = index + folded.size();
        if (!text.isBoundary(index) || !text.isBoundary(end))
            continue;
        const qsizetype begin = text.originalIndex(index);
        return {begin + 1, text.originalIndex(end) - begin};
    }
    return {};
}

} // namespace

qsizetype indexOfExact(QStringView text, QStringView search, qsizetype from)
{
    const QChar first = search.front();
    const QStringView rest = search.sliced(1);
    // Resuming one unit further keeps overlapping candidates: aab in aaab fails at 0 and matches
    // at 1.
    for (qsizetype at = text.indexOf(first, from); at >= 0; at = text.indexOf(first, at + 1)) {
        if (text.sliced(at + 1).startsWith(rest))
            return at;
    }
    return -1;
}

FindMatch TextFinder::find(qsizetype start, const QString &text, const QString &search, CompareMode mode)
{
    // Zero and negative starts count as 1; a start of 5 gives index 4.
    const qsizetype from = std::max<qsizetype>(start, 1) - 1;
    if (search.isEmpty() || from >= text.size())
        return {};
    if (mode == CompareMode::Exact)
        return exactFind(from, text, search);
    return foldedFind(from, folded(text), search);
}

const FoldedText &TextFinder::folded(const QString &text)
{
    const bool same = m_fold && m_source.size() == text.size()
                      && (m_source.constData() == text.constData() || m_source == text);
    if (!m_fold)
        m_fold.emplace(text);
    else if (!same)
        m_fold->assign(text);
    // Keep the caller's copy: the next call with it then hits on the pointer alone.
    m_source = text;
    return *m_fold;
}

FindMatch find(qsizetype start, const QString &text, const QString &search, CompareMode mode)
{
    return TextFinder().find(start, text, search, mode);
}
