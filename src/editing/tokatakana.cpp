#include "editing/conversions.h"
#include "editing/kanatables.h"

namespace {
// ぁ … ゖ (small ゕ ゖ included) and the iteration marks ゝ ゞ.
char16_t katakanaOf(char16_t c)
{
    const bool kana = (c >= u'ぁ' && c <= u'ゖ') || c == u'ゝ' || c == u'ゞ';
    return kana ? char16_t(c + kanatables::katakanaOffset) : c;
}
}

QString toKatakana(QStringView text)
{
    return kanatables::mapEachUnit(text, katakanaOf);
}
