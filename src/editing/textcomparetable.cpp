#include "editing/textcomparetable.h"

#include <QChar>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

namespace {

constexpr char16_t halfWidthVoicedMark = 0xFF9E;
constexpr char16_t halfWidthSemiVoicedMark = 0xFF9F;

bool isHalfWidthKana(char16_t unit)
{
    return unit >= 0xFF66 && unit <= 0xFF9D;
}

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
    const int32_t length = unorm2_getRawDecomposition(nfkc, c, buffer, 4, &error);
    if (U_FAILURE(error) || length != 1)
        return c;
    return buffer[0];
}

char32_t kanaFolded(char32_t c)
{
    const bool katakana = (c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE;
    return katakana ? c - 0x60 : c;
}

} // namespace

const TextFoldTable &TextFoldTable::instance()
{
    static const TextFoldTable table;
    return table;
}

TextFoldTable::TextFoldTable()
{
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto unit = char16_t(c);
        const bool surrogate = QChar::isSurrogate(c);
        m_folded[c] = surrogate ? unit : char16_t(fullyFolded(c));
        m_special[c] = QChar::isHighSurrogate(c) || unit == halfWidthVoicedMark || unit == halfWidthSemiVoicedMark
                       || u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) == UNORM_MAYBE;
    }
}

char32_t TextFoldTable::widthFolded(char32_t c)
{
    // A sound mark standing alone widens to the spacing mark, as the width conversion does.
    if (c == halfWidthVoicedMark)
        return 0x309B;
    if (c == halfWidthSemiVoicedMark)
        return 0x309C;
    return widthDecomposition(c);
}

char32_t TextFoldTable::fullyFolded(char32_t c)
{
    return QChar::toCaseFolded(kanaFolded(widthFolded(c)));
}

char32_t TextFoldTable::composed(char32_t base, char16_t baseUnit, char16_t mark)
{
    char32_t combining = mark;
    if (mark == halfWidthVoicedMark || mark == halfWidthSemiVoicedMark) {
        if (!isHalfWidthKana(baseUnit))
            return 0;
        combining = mark == halfWidthVoicedMark ? 0x3099 : 0x309A;
    }
    static const UNormalizer2 *nfc = normalizer(false);
    const UChar32 result = nfc ? unorm2_composePair(nfc, UChar32(base), UChar32(combining)) : -1;
    return result > 0 && result < 0x10000 ? char32_t(result) : 0;
}
