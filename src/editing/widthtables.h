#pragma once

// The pairs behind the full-width and half-width conversions, laid out as a Japanese
// system pairs them (half-width as in JIS X 0201, full-width as in JIS X 0208), so that
// both directions agree and every result stays writable in Shift_JIS.

#include <array>
#include <cstddef>
#include <string_view>

namespace widthtables {

inline constexpr char16_t firstHalfWidthKana = 0xFF61;
inline constexpr char16_t lastHalfWidthKana = 0xFF9F;
inline constexpr char16_t halfWidthVoicedMark = 0xFF9E;     // ﾞ
inline constexpr char16_t halfWidthSemiVoicedMark = 0xFF9F; // ﾟ

// The full-width form of each half-width character U+FF61 ｡ … U+FF9F ﾟ, in code order.
// The lone sound marks become the spacing ゛ ゜ (the combining ones have no Shift_JIS code).
inline constexpr std::u16string_view fullWidthOfHalfWidthKana =
    u"。「」、・ヲァィゥェォャュョッー"
    u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"
    u"゛゜";
static_assert(fullWidthOfHalfWidthKana.size() == lastHalfWidthKana - firstHalfWidthKana + 1);

// Kana that take a sound mark, each followed in code order by its voiced form (and by
// its semi-voiced form for the ha row); ウ → ヴ lies apart.
inline constexpr std::u16string_view takesVoicedMark = u"カキクケコサシスセソタチツテトハヒフヘホ";
inline constexpr std::u16string_view takesSemiVoicedMark = u"ハヒフヘホ";

// The one full-width kana written as `kana` followed by the half-width sound mark `mark`,
// 0 if none. ﾜﾞ and ｦﾞ stay two characters: ヷ and ヺ have no Shift_JIS code.
constexpr char16_t joinSoundMark(char16_t kana, char16_t mark)
{
    if (mark == halfWidthVoicedMark) {
        if (kana == u'ウ')
            return u'ヴ';
        if (takesVoicedMark.find(kana) != std::u16string_view::npos)
            return char16_t(kana + 1);
    }
    if (mark == halfWidthSemiVoicedMark && takesSemiVoicedMark.find(kana) != std::u16string_view::npos)
        return char16_t(kana + 2);
    return 0;
}

// ASCII characters whose full-width form on a Japanese system is not U+FF01 + (c - '!'):
// 0x5C is the yen sign there, and the quotes are the JIS X 0208 ones (＂ ＇ are only
// vendor extensions of Shift_JIS).
struct WidthPair
{
    char16_t narrow;
    char16_t wide;
};
inline constexpr WidthPair japaneseAsciiRows[] = {
    {u'"', u'”'},
    {u'\'', u'’'},
    {u'\\', u'￥'},
};
// Full-width forms that narrow but are never made by widening (as ＼ of U+FF01 … U+FF5E,
// which widens back as ￥): the opening quotes narrow as the closing ones do, so that a
// quoted “引用” keeps its pair.
inline constexpr WidthPair narrowedOnlyRows[] = {
    {u'"', u'“'},
    {u'\'', u'‘'},
};

inline constexpr char16_t fullWidthOffset = 0xFF01 - u'!';
inline constexpr char16_t yenSign = 0x00A5;

// The full-width form of each ASCII character, 0 where there is none (controls, DEL).
inline constexpr auto fullWidthOfAscii = [] {
    std::array<char16_t, 0x80> table{};
    table[u' '] = u'　';
    for (char16_t c = u'!'; c <= u'~'; ++c)
        table[c] = char16_t(c + fullWidthOffset);
    for (const WidthPair &row : japaneseAsciiRows)
        table[row.narrow] = row.wide;
    return table;
}();

// The half-width form of a character of U+3000 … U+30FF: one character, or a kana and
// its sound mark. base 0: none.
struct HalfWidthForm
{
    char16_t base = 0;
    char16_t mark = 0;
};
inline constexpr char16_t firstCjkSymbol = 0x3000;
inline constexpr char16_t lastKatakana = 0x30FF;

inline constexpr auto halfWidthOfCjk = [] {
    std::array<HalfWidthForm, lastKatakana - firstCjkSymbol + 1> table{};
    auto at = [&table](char16_t c) -> HalfWidthForm & { return table[c - firstCjkSymbol]; };
    for (std::size_t i = 0; i < fullWidthOfHalfWidthKana.size(); ++i) {
        const char16_t half = char16_t(firstHalfWidthKana + i);
        const char16_t full = fullWidthOfHalfWidthKana[i];
        at(full) = {half, 0};
        for (char16_t mark : {halfWidthVoicedMark, halfWidthSemiVoicedMark}) {
            if (const char16_t joined = joinSoundMark(full, mark))
                at(joined) = {half, mark};
        }
    }
    // Split, though never joined back (see joinSoundMark).
    at(u'ヷ') = {at(u'ワ').base, halfWidthVoicedMark};
    at(u'ヺ') = {at(u'ヲ').base, halfWidthVoicedMark};
    at(u'　') = {u' ', 0};
    at(0x3099) = {halfWidthVoicedMark, 0}; // combining sound marks
    at(0x309A) = {halfWidthSemiVoicedMark, 0};
    return table;
}();

} // namespace widthtables
