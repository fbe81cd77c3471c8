#pragma once

#include <QtGlobal>

#include <array>
#include <bitset>

// The per-unit part of the Text comparison's fold, built once from the Unicode data:
// width (half-width katakana to full-width, full-width ASCII to ASCII), katakana to
// hiragana, then simple case folding.
class TextFoldTable
{
public:
    static const TextFoldTable &instance();

    char16_t folded(char16_t unit) const { return m_folded[unit]; }
    // A high surrogate, or a mark that may join the unit before it.
    bool isSpecial(char16_t unit) const { return m_special[unit]; }

    static char32_t widthFolded(char32_t c);
    static char32_t fullyFolded(char32_t c);
    // The canonical composition of base and a following mark, or 0 when there is none.
    // Half-width sound marks compose only with half-width katakana, as the width
    // conversion joins them.
    static char32_t composed(char32_t base, char16_t baseUnit, char16_t mark);

private:
    TextFoldTable();

    std::array<char16_t, 0x10000> m_folded;
    std::bitset<0x10000> m_special;
};
