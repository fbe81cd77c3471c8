#pragma once

#include <QtGlobal>

#include <array>
#include <bitset>
#include <string_view>
#include <vector>

// The per-unit part of the Text comparison's fold, built once from the Unicode data: the
// look-alike a save writes in its place (〜 as ～), width (half-width katakana to full-width,
// full-width ASCII to ASCII), katakana to hiragana, sound marks of every form to the combining
// ones, then full case folding. A voiced or semi-voiced kana folds decomposed, to its base and
// the combining mark (ガ as か and U+3099), so that ガ, が, ｶﾞ and か゛ fold alike and the ｶ of
// ｶﾞ folds as ｶ alone does.
class TextFoldTable
{
public:
    // folded() of a unit that needs its neighbours or folds to more than one unit: a high
    // surrogate, a combining mark that may join the unit before it, ß, が, and U+FFFF itself.
    static constexpr char16_t kNeedsContext = 0xFFFF;

    static const TextFoldTable &instance();

    char16_t folded(char16_t unit) const { return m_folded[unit]; }
    // Whether a unit folds to more than one unit (ß to ss, ﬁ to fi, が to か U+3099), and to which.
    bool expands(char16_t unit) const { return m_expands.test(unit); }
    std::u16string_view expansion(char16_t unit) const;

    // A character joined with a following combining mark.
    struct Joined
    {
        char16_t base;   // the canonical composition, before look-alike, kana and case folding
        char16_t folded; // 0 when the two do not join into one folded unit
        // The composition folds to the character's own fold and the mark's (か and U+3099 as
        // が): the mark keeps its folded unit, which lies inside the one character the two make.
        bool markInside = false;
    };
    // The original unit previous and a following combining mark joined: where they compose
    // (previous width-folded) to a character that folds to one unit, or to previous's fold and
    // the mark's. Kana of either width with a sound mark come from tables made once.
    Joined joinedAfter(char16_t previous, char16_t mark) const
    {
        if (mark == 0x3099 || mark == 0x309A) {
            const int which = mark == 0x309A;
            if (const unsigned kana = unsigned(previous) - kFirstKana; kana < unsigned(kKanaCount))
                return m_kanaJoins[kana][which];
            if (const unsigned half = unsigned(previous) - kFirstHalfWidth; half < unsigned(kHalfWidthCount))
                return m_halfWidthJoins[half][which];
        }
        return composedJoin(widthFolded(previous), mark);
    }
    // The same for a character made by an earlier join (ガ, before its fold) and the mark.
    Joined composedJoin(char32_t base, char32_t mark) const;

    // The combining form of a sound mark: ゛ and ﾞ fold as U+3099, ゜ and ﾟ as U+309A. Any
    // other unit is itself.
    static char32_t combiningMarkOf(char32_t c);
    // expansion() of a voiced or semi-voiced hiragana, found at once: its base and combining
    // mark. Any other hiragana gives {0, 0}.
    using Decomposed = std::array<char16_t, 2>;
    Decomposed decomposedHiragana(char16_t hiragana) const
    {
        const unsigned index = unsigned(hiragana) - kFirstKana;
        return index < unsigned(kHiraganaCount) ? m_decomposedHiragana[index] : Decomposed{};
    }
    static char32_t widthFolded(char32_t c);
    static char32_t fullyFolded(char32_t c);

private:
    static constexpr char16_t kFirstKana = 0x3040;
    static constexpr int kKanaCount = 0x30FF - kFirstKana + 1;
    static constexpr int kHiraganaCount = 0x309F - kFirstKana + 1;
    static constexpr char16_t kFirstHalfWidth = 0xFF61;
    static constexpr int kHalfWidthCount = 0xFF9F - kFirstHalfWidth + 1;

    struct Expansion
    {
        char16_t unit;
        quint8 length;
        char16_t folded[3]; // full case folding gives three units at most
    };

    TextFoldTable();
    static Expansion expansionOf(char16_t unit, const char16_t *folded, int length);
    bool foldsAsBaseAndMark(char16_t composed, char32_t base, char32_t mark) const;

    std::array<char16_t, 0x10000> m_folded;
    std::bitset<0x10000> m_expands;
    std::vector<Expansion> m_expansions; // by unit
    std::array<std::array<Joined, 2>, kKanaCount> m_kanaJoins;
    std::array<std::array<Joined, 2>, kHalfWidthCount> m_halfWidthJoins;
    std::array<Decomposed, kHiraganaCount> m_decomposedHiragana;
};
