#include "editing/textcompare.h"

#include "editing/textcomparetable.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

using Units = char16_t __attribute__((vector_size(16)));
constexpr qsizetype kBlock = sizeof(Units) / sizeof(char16_t);

Units within(Units units, char16_t first, char16_t last)
{
    return (Units)(units - first <= char16_t(last - first));
}

Units equal(Units units, char16_t unit)
{
    return (Units)(units == unit);
}

// One bit per lane of a comparison's result, lane 0 the lowest.
unsigned laneBits(Units units)
{
    quint64 halves[2];
    std::memcpy(halves, &units, sizeof halves);
    // The multiplication moves bit 0 of each 16-bit lane to bits 48 to 51, without carries.
    constexpr quint64 gather = (quint64(1) << 48) | (quint64(1) << 33) | (quint64(1) << 18) | (quint64(1) << 3);
    const auto four = [](quint64 half) { return unsigned(((half & 0x0001000100010001) * gather) >> 48) & 0xF; };
    return four(halves[0]) | four(halves[1]) << 4;
}

// The voiced and semi-voiced hiragana among folded units of a common block: が to ぢ on even
// units, づ to ど on odd ones, the ば and ぱ rows (ひ ふ へ ほ lie between), and ゔ from ヴ. The
// others (ゞ, ヷ to ヺ) take the table's way. TextFoldTable::decomposedHiragana agrees
// (checked in the tests).
Units voicedHiragana(Units units)
{
    const Units even = equal(units & char16_t(1), 0);
    const Units haRow = within(units, 0x3070, 0x307D)
                        & ~(equal(units, u'ひ') | equal(units, u'ふ') | equal(units, u'へ') | equal(units, u'ほ'));
    return (within(units, 0x304C, 0x3062) & even) | (within(units, 0x3065, 0x3069) & ~even) | haRow
           | equal(units, u'ゔ');
}

// Folds a block of the characters that make up most Japanese text, or returns false:
// ASCII other than capitals, CJK punctuation (but 〜, which folds as ～) and hiragana, and
// kanji stay as they are, katakana become hiragana. TextFoldTable agrees (checked in the
// tests); voiced lanes mark the kana that still have to be decomposed.
bool foldCommonBlock(const char16_t *in, Units &folded, Units &voiced)
{
    Units units;
    std::memcpy(&units, in, sizeof units);
    const Units katakana = within(units, 0x30A1, 0x30F6);
    const Units same = within(units, 0x0000, 0x0040) | within(units, 0x005B, 0x007F) | within(units, 0x3001, 0x301B)
                       | within(units, 0x301D, 0x3098) | within(units, 0x4E00, 0x9FFF);
    quint64 lanes[2];
    const Units handled = katakana | same;
    std::memcpy(lanes, &handled, sizeof lanes);
    if ((lanes[0] & lanes[1]) != ~quint64(0))
        return false;
    folded = units - (katakana & char16_t(0x60));
    voiced = voicedHiragana(folded);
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
    // Folds units up to the next one that needs context and returns its index. The loop
    // works on locals, so that the compiler keeps them in registers.
    qsizetype foldPlainRun(qsizetype i)
    {
        const TextFoldTable &table = m_table;
        const char16_t *in = m_in;
        char16_t *out = m_out;
        qsizetype written = m_written;
        const qsizetype size = m_size;
        while (i < size) {
            if (const qsizetype taken = foldCommonBlocks(i, written)) {
                i += taken;
                out = m_out;
                continue;
            }
            const qsizetype blockEnd = std::min(i + kBlock, size);
            for (; i < blockEnd; ++i) {
                const char16_t unit = table.folded(in[i]);
                if (Q_UNLIKELY(unit == TextFoldTable::kNeedsContext)) {
                    m_written = written;
                    return i;
                }
                out[written++] = unit;
            }
        }
        m_written = written;
        return i;
    }

    // Folds the one or two blocks of units from i that hold only common characters into
    // written and moves written on; returns the number of units taken. Two blocks at a time:
    // in Japanese text most pairs hold a voiced kana, so the choice of way is seldom
    // mispredicted.
    Q_ALWAYS_INLINE qsizetype foldCommonBlocks(qsizetype i, qsizetype &written)
    {
        Units folded[2] = {};
        unsigned voicedLanes = 0;
        int blocks = 0;
        for (; blocks < 2 && i + (blocks + 1) * kBlock <= m_size; ++blocks) {
            Units voiced;
            if (!foldCommonBlock(m_in + i + blocks * kBlock, folded[blocks], voiced))
                break;
            voicedLanes |= laneBits(voiced) << (blocks * kBlock);
        }
        if (voicedLanes) {
            written = writeDecomposing(i, written, folded, blocks, voicedLanes);
        } else if (blocks == 2) {
            std::memcpy(m_out + written, folded, sizeof folded);
            written += 2 * kBlock;
        } else if (blocks == 1) {
            std::memcpy(m_out + written, folded, sizeof folded[0]);
            written += kBlock;
        }
        return blocks * kBlock;
    }

    // Writes the folded blocks of the units from i at written, each voiced kana as its base and
    // mark, and returns where their folded units end. The blocks go out whole, then after each
    // voiced kana the rest of them once more, one unit further on.
    Q_ALWAYS_INLINE qsizetype writeDecomposing(qsizetype i, qsizetype written, const Units (&folded)[2], int blocks,
                                               unsigned voicedLanes)
    {
        constexpr qsizetype span = 2 * kBlock;
        makeRoom(written + 3 * span + (m_size - i));
        char16_t lanes[2 * span] = {};
        std::memcpy(lanes, folded, sizeof folded);
        std::memcpy(m_out + written, lanes, sizeof folded);
        Step steps[span];
        qsizetype shift = 0;
        for (; voicedLanes; voicedLanes &= voicedLanes - 1) {
            const int lane = std::countr_zero(voicedLanes);
            char16_t *at = m_out + written + lane + shift++;
            const TextFoldTable::Decomposed parts = m_table.decomposedHiragana(lanes[lane]);
            at[0] = parts[0];
            at[1] = parts[1];
            std::memcpy(at + 2, lanes + lane + 1, sizeof folded);
            steps[shift - 1] = {written + lane + shift + 1, i + lane + 1, 1};
        }
        m_target.m_steps.insert(m_target.m_steps.end(), steps, steps + shift);
        m_expandedEnd = steps[shift - 1].folded;
        return written + blocks * kBlock + shift;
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

    // Keeps the folded text long enough for needed units.
    void makeRoom(qsizetype needed)
    {
        if (Q_UNLIKELY(needed > m_target.m_folded.size()))
            grow(needed);
    }

    Q_NEVER_INLINE void grow(qsizetype needed)
    {
        QString &target = m_target.m_folded;
        target.resize(std::max(needed, target.size() + target.size() / 8 + 16));
        m_out = reinterpret_cast<char16_t *>(target.data());
    }

    // The unit at i folds to several units, which stand for it together.
    void expand(qsizetype i, std::u16string_view folded)
    {
        makeRoom(m_written + qsizetype(folded.size()) + (m_size - i - 1));
        std::copy(folded.begin(), folded.end(), m_out + m_written);
        m_written += qsizetype(folded.size());
        m_target.m_steps.push_back({m_written, i + 1, qsizetype(folded.size()) - 1});
        m_expandedEnd = m_written;
    }

    bool joinToPrevious(qsizetype i)
    {
        if (m_written == 0 || m_written == m_expandedEnd || QChar::isSurrogate(m_in[i - 1]))
            return false;
        const Steps &steps = m_target.m_steps;
        const bool previousJoined = !steps.empty() && steps.back().folded == m_written;
        const char16_t mark = m_in[i];
        const TextFoldTable::Joined joined = previousJoined ? m_table.composedJoin(m_lastJoinBase, mark)
                                                            : m_table.joinedAfter(m_in[i - 1], mark);
        if (joined.markInside)
            keepInside(i);
        else if (joined.folded)
            join(i, joined.base, joined.folded);
        return joined.markInside || joined.folded;
    }

    // The unit at i becomes part of the last folded unit.
    void join(qsizetype i, char32_t base, char16_t folded)
    {
        Steps &steps = m_target.m_steps;
        m_out[m_written - 1] = folded;
        m_lastJoinBase = base;
        if (!steps.empty() && steps.back().folded == m_written)
            steps.back().original = i + 1;
        else
            steps.push_back({m_written, i + 1, 0});
    }

    // The mark at i keeps a folded unit of its own, inside the character it makes with the
    // unit before (か and U+3099 as が).
    void keepInside(qsizetype i)
    {
        Steps &steps = m_target.m_steps;
        m_out[m_written++] = char16_t(TextFoldTable::fullyFolded(m_in[i]));
        const Step step{m_written, i + 1, 1};
        // A step at the mark itself, left by a join before it, would fall inside the character.
        if (!steps.empty() && steps.back().folded == m_written - 1)
            steps.back() = step;
        else
            steps.push_back(step);
        m_expandedEnd = m_written;
    }

    const TextFoldTable &m_table;
    const char16_t *m_in;
    qsizetype m_size;
    FoldedText &m_target;
    char16_t *m_out;
    qsizetype m_written = 0;
    qsizetype m_expandedEnd = -1; // where the folded units of the last expanded or decomposed unit end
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

FoldedText::Steps::const_iterator FoldedText::stepAfter(qsizetype foldedIndex) const
{
    return std::upper_bound(m_steps.begin(), m_steps.end(), foldedIndex,
                            [](qsizetype index, const Step &step) { return index < step.folded; });
}

qsizetype FoldedText::originalIndex(qsizetype foldedIndex) const
{
    const auto after = stepAfter(foldedIndex);
    if (after != m_steps.end() && foldedIndex >= after->folded - after->inside)
        foldedIndex = after->folded - after->inside - 1; // the character's own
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
    const auto after = stepAfter(foldedIndex);
    return after == m_steps.end() || foldedIndex < after->folded - after->inside;
}

bool textEquals(QStringView a, QStringView b, CompareMode mode)
{
    if (mode == CompareMode::Exact)
        return a == b;
    return FoldedText(a).text() == FoldedText(b).text();
}
