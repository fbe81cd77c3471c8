// The six whole-text conversions: none fails on any text, none touches a line break or
// splits a character, and a text in full-width (katakana) form comes back unchanged from
// a trip through half-width (hiragana).
#include "fuzzinput.h"
#include "japanesealphabet.h"

#include "editing/conversions.h"

namespace {

bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

// The line breaks in order, each with nothing else.
QString breaksOf(QStringView text)
{
    QString breaks;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n')
            breaks.append(c);
    }
    return breaks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString text = input.text(4096, japaneseAlphabet());
    const bool wellFormed = !hasLoneSurrogate(text);
    for (const ConversionCommand &command : conversionCommands()) {
        const QString converted = command.mapping(text);
        FUZZ_CHECK(breaksOf(converted) == breaksOf(text));
        FUZZ_CHECK(!wellFormed || !hasLoneSurrogate(converted));
    }
    // The full-width form of a half-width text: every character in it that has a
    // half-width form is the full-width form of that.
    const QString fullWidth = toFullWidth(toHalfWidth(text));
    FUZZ_CHECK(toFullWidth(toHalfWidth(fullWidth)) == fullWidth);
    const QString katakana = toKatakana(text);
    FUZZ_CHECK(toKatakana(toHiragana(katakana)) == katakana);
    return 0;
}
