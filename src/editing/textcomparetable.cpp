/*
 * Precomputes how each UTF-16 unit folds for comparison, so that ordinary text needs one array
 * lookup per unit. Units whose result depends on a neighbour are marked instead, and the text
 * folder handles those with the static folding and composing functions here. A second table holds
 * the joins of half-width kana with the two sound marks. ICU supplies decompositions and
 * compositions, Qt the case folding.
 */
#include "editing/textcomparetable.h"

#include <QChar>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

namespace {

constexpr char16_t kHalfWidthVoicedMark = 0xFF9E;
constexpr char16_t kHalfWidthSemiVoicedMark = 0xFF9F;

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
    if ((type != U_DT_WIDE && type != U_DT_NARROW) || !nfkc)
        return c;
    UChar buffer[4];
    UErrorCode error = U_ZERO_ERROR;
    // A negative length means no decomposition; in that case, or with several units, the character
    // stays as it is.
    const int32_t length = unorm2_getRawDecomposition(nfkc, c, buffer, 4, &error);
    if (U_FAILURE(error) || length != 1)
        return c;
    return buffer[0];
}

char32_t kanaFolded(char32_t c)
{
    // The two iteration marks lie outside the main range but have hiragana forms at the same
    // distance: 0x30FD becomes 0x309D.
    const bool katakana = (c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE;
    return katakana ? c - 0x60 : c;
}

bool needsContext(char32_t c)
{
    // The marker's own value is included so that a real unit equal to it takes the slow path too.
    // The last test catches marks that may compose with the character before them.
    return QChar::isHighSurrogate(c) || c == kHalfWidthVoicedMark || c == kHalfWidthSemiVoicedMark
           || c == TextFoldTable::kNeedsContext || u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) == UNORM_MAYBE;
}

} // namespace

const TextFoldTable &TextFoldTable::instance()
{
    static const TextFoldTable table;
    return table;
}

TextFoldTable::TextFoldTable()
{
    // The counter is wider than 16 bits so that it can reach 0x10000 and end the loop.
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (needsContext(c))
            m_folded[c] = kNeedsContext;
        else
            m_folded[c] = QChar::isSurrogate(c) ? char16_t(c) : char16_t(fullyFolded(c));
    }
    buildHalfWidthJoins();
}

void TextFoldTable::buildHalfWidthJoins()
{
    const char32_t marks[] = {0x3099, 0x309A};
    for (int i = 0; i < kHalfWidthKanaCount; ++i) {
        const char32_t base = widthFolded(kFirstHalfWidthKana + i);
        for (int mark = 0; mark < 2; ++mark) {
            const char32_t joined = composed(base, marks[mark]);
            // Keeps the composed katakana for further joins beside its folded form: ｶ with the
            // voiced mark stores ガ and が. A zero folded value means the pair does not join.
            m_halfWidthJoins[i][mark] = {char16_t(joined), joined ? char16_t(fullyFolded(joined)) : char16_t(0)};
        }
    }
}

char32_t TextFoldTable::widthFolded(char32_t c)
{
    // A sound mark standing alone widens to the spacing mark, as the width conversion does.
    if (c == kHalfWidthVoicedMark)
        return 0x309B;
    if (c == kHalfWidthSemiVoicedMark)
        return 0x309C;
    return widthDecomposition(c);
}

char32_t TextFoldTable::fullyFolded(char32_t c)
{
    // Width goes first because the kana range covers full-width katakana: ｱ becomes ア, then あ.
    return QChar::toCaseFolded(kanaFolded(widthFolded(c)));
}

char32_t TextFoldTable::composed(char32_t base, char32_t mark)
{
    static const UNormalizer2 *nfc = normalizer(false);
    const UChar32 result = nfc ? unorm2_composePair(nfc, UChar32(base), UChar32(mark)) : -1;
    // Zero stands for no composition, or for a result that does not fit one UTF-16 unit.
    return result > 0 && result < 0x10000 ? char32_t(result) : 0;
}
