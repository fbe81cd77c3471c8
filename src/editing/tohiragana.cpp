#include "editing/conversions.h"
#include "editing/kanatables.h"

namespace {
// ァ … ン and the iteration marks ヽ ヾ. ヴ, ヵ and ヶ stay, as on a Japanese system
// whose mapping keeps to Shift_JIS: ゔ ゕ ゖ have no code there (and ヵ ヶ are counters
// in 一ヵ月, 霞ヶ関 rather than kana). ヷ … ヺ have no hiragana of one character.
char16_t hiraganaOf(char16_t c)
{
    const bool kana = (c >= u'ァ' && c <= u'ン') || c == u'ヽ' || c == u'ヾ';
    return kana ? char16_t(c - kanatables::katakanaOffset) : c;
}
}

QString toHiragana(QStringView text)
{
    return kanatables::mapEachUnit(text, hiraganaOf);
}
