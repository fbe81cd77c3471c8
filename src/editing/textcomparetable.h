#pragma once

#include <QtGlobal>

#include <array>

// The per-unit part of the Text comparison's fold, built once from the Unicode data:
// width (half-width katakana to full-width, full-width ASCII to ASCII), katakana to
// hiragana, then simple case folding.
class TextFoldTable
{
public:
    // folded() of a unit that needs its neighbours: a high surrogate, a mark that may
    // join the unit before it, and U+FFFF itself.
    static constexpr char16_t kNeedsContext = 0xFFFF;

    static const TextFoldTable &instance();

    char16_t folded(char16_t unit) const { return m_folded[unit]; }

    // A half-width katakana joined with a following half-width sound mark.
    struct Joined
    {
        char16_t base;   // the full-width katakana, before kana and case folding
        char16_t folded; // 0 when the two do not join
    };
    Joined halfWidthJoined(char16_t kana, char16_t mark) const
    {
        const unsigned index = unsigned(kana) - kFirstHalfWidthKana;
        if (index >= unsigned(kHalfWidthKanaCount) || !isHalfWidthMark(mark))
            return {};
        return m_halfWidthJoins[index][mark == 0xFF9F];
    }

    static bool isHalfWidthMark(char16_t unit) { return unit == 0xFF9E || unit == 0xFF9F; }
    static char32_t widthFolded(char32_t c);
    static char32_t fullyFolded(char32_t c);
    // The canonical composition of base and a following combining mark, or 0.
    static char32_t composed(char32_t base, char32_t mark);

private:
    TextFoldTable();
    void buildHalfWidthJoins();

    static constexpr char16_t kFirstHalfWidthKana = 0xFF66;
    static constexpr int kHalfWidthKanaCount = 0xFF9D - kFirstHalfWidthKana + 1;

    std::array<char16_t, 0x10000> m_folded;
    std::array<std::array<Joined, 2>, kHalfWidthKanaCount> m_halfWidthJoins;
};
