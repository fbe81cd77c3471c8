#include "editing/textcompare.h"

#include "editing/textcomparetable.h"

#include <algorithm>

// Folds one text into a FoldedText. The common case is one table lookup per unit;
// surrogate pairs and marks take the slow path, where a mark may join the unit before.
class FoldedText::Writer
{
public:
    Writer(QStringView original, FoldedText &target)
        : m_table(TextFoldTable::instance()), m_in(original), m_target(target)
    {
        target.m_folded.resize(original.size());
        m_out = reinterpret_cast<char16_t *>(target.m_folded.data());
    }

    void run()
    {
        for (qsizetype i = 0; i < m_in.size(); ++i) {
            const char16_t unit = m_in.utf16()[i];
            if (Q_LIKELY(!m_table.isSpecial(unit)))
                m_out[m_written++] = m_table.folded(unit);
            else
                i += special(i) - 1;
        }
        m_target.m_folded.resize(m_written);
    }

private:
    // Returns the number of original units taken.
    qsizetype special(qsizetype i)
    {
        const char16_t unit = m_in.utf16()[i];
        if (QChar::isHighSurrogate(unit) && i + 1 < m_in.size() && QChar::isLowSurrogate(m_in.utf16()[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, m_in.utf16()[i + 1]));
            m_out[m_written++] = QChar::highSurrogate(folded);
            m_out[m_written++] = QChar::lowSurrogate(folded);
            return 2;
        }
        if (!joinToPrevious(i))
            m_out[m_written++] = m_table.folded(unit);
        return 1;
    }

    bool joinToPrevious(qsizetype i)
    {
        if (m_written == 0 || QChar::isSurrogate(m_in.utf16()[i - 1]))
            return false;
        std::vector<Join> &joins = m_target.m_joins;
        const qsizetype previous = m_written - 1;
        const bool previousJoined = !joins.empty() && joins.back().folded == previous;
        const char32_t base = previousJoined ? joins.back().base : TextFoldTable::widthFolded(m_in.utf16()[i - 1]);
        const char32_t joined = TextFoldTable::composed(base, m_in.utf16()[i - 1], m_in.utf16()[i]);
        if (joined == 0)
            return false;
        m_out[previous] = m_table.folded(char16_t(joined));
        if (previousJoined) {
            ++joins.back().extraThrough;
            joins.back().base = joined;
        } else {
            joins.push_back({previous, (joins.empty() ? 0 : joins.back().extraThrough) + 1, joined});
        }
        return true;
    }

    const TextFoldTable &m_table;
    QStringView m_in;
    FoldedText &m_target;
    char16_t *m_out;
    qsizetype m_written = 0;
};

FoldedText::FoldedText(QStringView original)
{
    Writer(original, *this).run();
}

qsizetype FoldedText::originalIndex(qsizetype foldedIndex) const
{
    const auto after = std::lower_bound(m_joins.begin(), m_joins.end(), foldedIndex,
                                        [](const Join &join, qsizetype index) { return join.folded < index; });
    return foldedIndex + (after == m_joins.begin() ? 0 : std::prev(after)->extraThrough);
}

qsizetype FoldedText::foldedIndex(qsizetype originalIndex) const
{
    qsizetype low = 0;
    qsizetype high = m_folded.size();
    if (m_joins.empty())
        return std::clamp<qsizetype>(originalIndex, 0, high);
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (this->originalIndex(middle) >= originalIndex)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

bool textEquals(QStringView a, QStringView b, CompareMode mode)
{
    if (mode == CompareMode::Exact)
        return a == b;
    return FoldedText(a).text() == FoldedText(b).text();
}
