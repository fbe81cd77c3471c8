/*
 * Works out how each 16-bit unit folds when case, width and kind of kana are ignored, and stores
 * the answers so that a lookup is an array read. The free functions fold one unit through ICU and
 * Qt, and the constructor runs them over the whole range. It must record the expansions first,
 * because the join tables and the hiragana table are derived by looking expansions up. Units that
 * need a neighbour or fold to several units hold kNeedsContext instead of a fold.
 */
#include "editing/textcomparetable.h"

#include "encoding/textcodec.h"

#include <QChar>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace {

constexpr char16_t kHalfWidthVoicedMark = 0xFF9E;
constexpr char16_t kHalfWidthSemiVoicedMark = 0xFF9F;
constexpr char16_t kVoicedMark = 0x309B;
constexpr char16_t kSemiVoicedMark = 0x309C;

// The instance belongs to ICU and must not be freed. On null, callers treat the character as
// having no decomposition or composition.
const UNormalizer2 *normalizer(bool compatibility)
{
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2 *instance = compatibility ? unorm2_getNFKCInstance(&error) : unorm2_getNFCInstance(&error);
    return U_SUCCESS(error) ? instance : nullptr;
}

// The single character a <wide> or <narrow> compatibility decomposition gives.
char32_t widthDecomposition(char32_t c)
{
    const int type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
    static const UNormalizer2 *nfkc = normalizer(true);
    // Other compatibility decompositions are turned down here, so ① does not become 1.
    if ((type != U_DT_WIDE && type != U_DT_NARROW) || !nfkc)
        return c;
    UChar buffer[4];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = unorm2_getRawDecomposition(nfkc, c, buffer, 4, &error);
    if (U_FAILURE(error) || length != 1)
        return c;
    return buffer[0];
}

char32_t kanaFolded(char32_t c)
{
    // ァ U+30A1 less 0x60 is ぁ U+3041. ヷ … ヺ lie outside the range, having no single hiragana;
    // decomposedKana splits them instead.
    const bool katakana = (c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE;
    return katakana ? c - 0x60 : c;
}

// Every step of the fold but case folding.
char32_t foldedBeforeCase(char32_t c)
{
    // Width goes before kana: ｶ must widen to カ before the subtraction can reach か.
    return TextFoldTable::combiningMarkOf(kanaFolded(TextFoldTable::widthFolded(TextCodec::lookAlikeOf(c))));
}

// The full case folding of the otherwise folded unit: one unit, or more (ß → ss).
int32_t fullCaseFolding(char16_t unit, UChar (&out)[4])
{
    const UChar folded = UChar(foldedBeforeCase(unit));
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(out, 4, &folded, 1, U_FOLD_CASE_DEFAULT, &error);
    // A failure counts as one unit, for which the constructor ignores out and uses fullyFolded.
    return U_SUCCESS(error) ? length : 1;
}

// A voiced or semi-voiced kana (が, ヴ, ゞ) folds as its base and then its combining mark.
int32_t decomposedKana(char16_t unit, UChar (&out)[4])
{
    static const UNormalizer2 *nfc = normalizer(false);
    UChar parts[4];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = nfc ? unorm2_getRawDecomposition(nfc, unit, parts, 4, &error) : -1;
    // é splits in two as well, but its mark is no kana sound mark, so it is turned down here.
    if (U_FAILURE(error) || length != 2 || (parts[1] != 0x3099 && parts[1] != 0x309A))
        return 0;
    out[0] = UChar(TextFoldTable::fullyFolded(parts[0]));
    out[1] = parts[1];
    return 2;
}

int32_t foldedUnits(char16_t unit, UChar (&out)[4])
{
    if (const int32_t length = decomposedKana(unit, out))
        return length;
    return fullCaseFolding(unit, out);
}

bool needsContext(char32_t c)
{
    // UNORM_MAYBE marks characters that can compose with the one before them, such as U+0301 and
    // U+3099.
    return QChar::isHighSurrogate(c) || c == TextFoldTable::kNeedsContext
           || u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) == UNORM_MAYBE;
}

} // namespace

const TextFoldTable &TextFoldTable::instance()
{
    static const TextFoldTable table;
    return table;
}

TextFoldTable::TextFoldTable()
{
    // A char16_t counter would wrap to 0 after 0xFFFF and never end the loop.
    for (char32_t c = 0; c < 0x10000; ++c) {
        UChar full[4];
        const int32_t length = QChar::isSurrogate(c) ? 1 : foldedUnits(char16_t(c), full);
        if (length > 1) {
            m_expansions.push_back(expansionOf(char16_t(c), full, length)); // in code order
            m_expands.set(c);
        }
        if (needsContext(c) || length > 1)
            m_folded[c] = kNeedsContext;
        else
            m_folded[c] = QChar::isSurrogate(c) ? char16_t(c) : char16_t(fullyFolded(c));
    }
    for (int mark = 0; mark < 2; ++mark) {
        for (int kana = 0; kana < kKanaCount; ++kana)
            m_kanaJoins[kana][mark] = composedJoin(kFirstKana + kana, 0x3099 + mark);
        // ｶ itself composes with no mark, so it is widened to カ first, which gives ガ.
        for (int half = 0; half < kHalfWidthCount; ++half)
            m_halfWidthJoins[half][mark] = composedJoin(widthFolded(kFirstHalfWidth + half), 0x3099 + mark);
    }
    for (int hiragana = 0; hiragana < kHiraganaCount; ++hiragana) {
        const std::u16string_view folded = expansion(char16_t(kFirstKana + hiragana));
        const bool decomposed = folded.size() == 2 && (folded[1] == 0x3099 || folded[1] == 0x309A);
        m_decomposedHiragana[hiragana] = decomposed ? Decomposed{folded[0], folded[1]} : Decomposed{};
    }
}

TextFoldTable::Joined TextFoldTable::composedJoin(char32_t base, char32_t mark) const
{
    static const UNormalizer2 *nfc = normalizer(false);
    const UChar32 result = nfc ? unorm2_composePair(nfc, UChar32(base), UChar32(mark)) : -1;
    // Negative when the two do not compose; above 0xFFFF the result would not fit in Joined.
    if (result <= 0 || result >= 0x10000)
        return {};
    // A character whose fold takes several units keeps its mark apart, as its own
    // decomposition does; where that fold is the base's and the mark's, the mark is inside it.
    if (m_expands.test(char16_t(result)))
        return {char16_t(result), 0, foldsAsBaseAndMark(char16_t(result), base, mark)};
    return {char16_t(result), char16_t(fullyFolded(char32_t(result)))};
}

bool TextFoldTable::foldsAsBaseAndMark(char16_t composed, char32_t base, char32_t mark) const
{
    // For か and U+3099 the parts equal the expansion of が. A three-unit expansion, as full case
    // folding gives ΐ, cannot match two parts.
    const char16_t parts[] = {char16_t(fullyFolded(base)), char16_t(fullyFolded(mark))};
    return expansion(composed) == std::u16string_view(parts, 2);
}

TextFoldTable::Expansion TextFoldTable::expansionOf(char16_t unit, const char16_t *folded, int length)
{
    Expansion expansion{unit, quint8(std::min(length, 3)), {}};
    std::copy(folded, folded + expansion.length, expansion.folded);
    return expansion;
}

std::u16string_view TextFoldTable::expansion(char16_t unit) const
{
    // The search relies on the constructor adding expansions in code order. The view returned
    // points into m_expansions, which no longer grows once the constructor's first loop is done.
    const auto it = std::lower_bound(m_expansions.begin(), m_expansions.end(), unit,
                                     [](const Expansion &e, char16_t u) { return e.unit < u; });
    if (it == m_expansions.end() || it->unit != unit)
        return {};
    return {it->folded, it->length};
}

char32_t TextFoldTable::combiningMarkOf(char32_t c)
{
    if (c == kHalfWidthVoicedMark || c == kVoicedMark)
        return 0x3099;
    if (c == kHalfWidthSemiVoicedMark || c == kSemiVoicedMark)
        return 0x309A;
    return c;
}

char32_t TextFoldTable::widthFolded(char32_t c)
{
    // A sound mark standing alone widens to the spacing mark, as the width conversion does.
    if (c == kHalfWidthVoicedMark)
        return kVoicedMark;
    if (c == kHalfWidthSemiVoicedMark)
        return kSemiVoicedMark;
    return widthDecomposition(c);
}

char32_t TextFoldTable::fullyFolded(char32_t c)
{
    // One-to-one case folding, so ß stays ß here; longer folds come from fullCaseFolding.
    return QChar::toCaseFolded(foldedBeforeCase(c));
}

