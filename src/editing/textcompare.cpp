#include "editing/textcompare.h"

#include "editing/textcomparetable.h"

#include <algorithm>
#include <cstring>

namespace {

using Units = char16_t __attribute__((vector_size(16)));
constexpr qsizetype kBlock = sizeof(Units) / sizeof(char16_t);

Units within(Units units, char16_t first, char16_t last)
{
    return (Units)(units - first <= char16_t(last - first));
}

// Folds a block of the characters that make up most Japanese text, or returns false:
// ASCII other than capitals, CJK punctuation (but 〜, which folds as ～) and hiragana, and
// kanji stay as they are, katakana become hiragana. TextFoldTable agrees (checked in the
// tests).
bool foldCommonBlock(const char16_t *in, char16_t *out)
{
    Units units;
    std::memcpy(&units, in, sizeof units);
    const Units katakana = within(units, 0x30A1, 0x30F6);
    const Units same = within(units, 0x0000, 0x0040) | within(units, 0x005B, 0x007F) | within(units, 0x3001, 0x301B)
                       | within(units, 0x301D, 0x3098) | within(units, 0x4E00, 0x9FFF);
    const Units handled = katakana | same;
    quint64 lanes[2];
    std::memcpy(lanes, &handled, sizeof lanes);
    if ((lanes[0] & lanes[1]) != ~quint64(0))
        return false;
    units -= katakana & char16_t(0x60);
    std::memcpy(out, &units, sizeof units);
    return true;
}

} // namespace

// Folds one text into a FoldedText: blocks of common characters at once, other units
// by the table; surrogate pairs, marks and characters that fold to several units take the
// slow path, where a mark may join the unit before.
class FoldedText::Writer
{
public:
    Writer(QStringView original, FoldedText &target)
        : m_table(TextFoldTable::instance()), m_in(original.utf16()), m_size(original.size()), m_target(target)
    {
        target.m_folded.resize(m_size); // keeps the capacity of an earlier fold
        target.m_steps.clear();
        target.m_insides.clear();
        m_out = reinterpret_cast<char16_t *>(target.m_folded.data());
    }

    void run()
    {
        qsizetype i = 0;
        while (i < m_size) {
            i = foldPlainRun(i);
            if (i < m_size)
                i += special(i);
        }
        m_target.m_folded.resize(m_written);
    }

private:
    // Folds units up to the next one that needs context and returns its index.
    // Locals only, so that the compiler keeps everything in registers.
    qsizetype foldPlainRun(qsizetype i)
    {
        const TextFoldTable &table = m_table;
        const char16_t *in = m_in;
        char16_t *out = m_out;
        const qsizetype shift = i - m_written; // within a run, input and output advance together
        const qsizetype size = m_size;
        const qsizetype begin = i;
        while (i < size) {
            if (i + kBlock <= size && foldCommonBlock(in + i, out + i - shift)) {
                i += kBlock;
                continue;
            }
            const qsizetype blockEnd = std::min(i + kBlock, size);
            for (; i < blockEnd; ++i) {
                const char16_t folded = table.folded(in[i]);
                if (Q_UNLIKELY(folded == TextFoldTable::kNeedsContext)) {
                    m_written += i - begin;
                    return i;
                }
                out[i - shift] = folded;
            }
        }
        m_written += i - begin;
        return i;
    }

    // Returns the number of original units taken.
    qsizetype special(qsizetype i)
    {
        const char16_t unit = m_in[i];
        if (QChar::isHighSurrogate(unit) && i + 1 < m_size && QChar::isLowSurrogate(m_in[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, m_in[i + 1]));
            m_out[m_written++] = QChar::highSurrogate(folded);
            m_out[m_written++] = QChar::lowSurrogate(folded);
            return 2;
        }
        if (m_table.expands(unit))
            expand(i, m_table.expansion(unit));
        else if (!joinToPrevious(i))
            m_out[m_written++] = char16_t(TextFoldTable::fullyFolded(unit));
        return 1;
    }

    // The unit at i folds to several units, which stand for it together.
    void expand(qsizetype i, std::u16string_view folded)
    {
        const qsizetype needed = m_written + qsizetype(folded.size()) + (m_size - i - 1);
        QString &target = m_target.m_folded;
        if (needed > target.size()) {
            target.resize(std::max(needed, target.size() + target.size() / 8 + 16));
            m_out = reinterpret_cast<char16_t *>(target.data());
        }
        std::copy(folded.begin(), folded.end(), m_out + m_written);
        m_target.m_insides.push_back({m_written + 1, m_written + qsizetype(folded.size())});
        m_written += qsizetype(folded.size());
        m_target.m_steps.push_back({m_written, i + 1});
        m_expandedEnd = m_written;
    }

    bool joinToPrevious(qsizetype i)
    {
        if (m_written == 0 || m_written == m_expandedEnd || QChar::isSurrogate(m_in[i - 1]))
            return false;
        const std::vector<Step> &steps = m_target.m_steps;
        const bool previousJoined = !steps.empty() && steps.back().folded == m_written;
        const char16_t mark = TextFoldTable::combiningMarkOf(m_in[i]);
        const TextFoldTable::Joined joined = previousJoined ? m_table.composedJoin(m_lastJoinBase, mark)
                                                            : m_table.joinedAfter(m_in[i - 1], mark);
        return joined.folded && join(i, joined.base, joined.folded);
    }

    // The unit at i becomes part of the last folded unit.
    bool join(qsizetype i, char32_t base, char16_t folded)
    {
        std::vector<Step> &steps = m_target.m_steps;
        m_out[m_written - 1] = folded;
        m_lastJoinBase = base;
        if (!steps.empty() && steps.back().folded == m_written)
            steps.back().original = i + 1;
        else
            steps.push_back({m_written, i + 1});
        return true;
    }

    const TextFoldTable &m_table;
    const char16_t *m_in;
    qsizetype m_size;
    FoldedText &m_target;
    char16_t *m_out;
    qsizetype m_written = 0;
    qsizetype m_expandedEnd = -1; // where the folded units of the last expanded unit end
    char32_t m_lastJoinBase = 0; // the last joined character before kana and case folding
};

FoldedText::FoldedText(QStringView original)
{
    assign(original);
}

void FoldedText::assign(QStringView original)
{
    Writer(original, *this).run();
}

const FoldedText::Inside *FoldedText::insideAt(qsizetype foldedIndex) const
{
    const auto after = std::upper_bound(m_insides.begin(), m_insides.end(), foldedIndex,
                                        [](qsizetype index, const Inside &inside) { return index < inside.begin; });
    if (after == m_insides.begin() || std::prev(after)->end <= foldedIndex)
        return nullptr;
    return &*std::prev(after);
}

qsizetype FoldedText::originalIndex(qsizetype foldedIndex) const
{
    if (const Inside *inside = insideAt(foldedIndex))
        foldedIndex = inside->begin - 1;
    const auto after = std::upper_bound(m_steps.begin(), m_steps.end(), foldedIndex,
                                        [](qsizetype index, const Step &step) { return index < step.folded; });
    if (after == m_steps.begin())
        return foldedIndex;
    return std::prev(after)->original + (foldedIndex - std::prev(after)->folded);
}

qsizetype FoldedText::foldedIndex(qsizetype originalIndex) const
{
    qsizetype low = 0;
    qsizetype high = m_folded.size();
    if (m_steps.empty())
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

bool FoldedText::isBoundary(qsizetype foldedIndex) const
{
    return !insideAt(foldedIndex);
}

bool textEquals(QStringView a, QStringView b, CompareMode mode)
{
    if (mode == CompareMode::Exact)
        return a == b;
    return FoldedText(a).text() == FoldedText(b).text();
}
