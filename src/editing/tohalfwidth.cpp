/*
 * Narrows text one unit at a time: U+3000 … U+30FF through a table built at compile time,
 * full-width ASCII by subtraction, the quotes and ￥ by short rows. Units with no narrow form pass
 * through unchanged.
 */
#include "editing/conversions.h"
#include "editing/widthtables.h"

#include <span>

using namespace widthtables;

namespace {
char16_t narrowIn(std::span<const WidthPair> rows, char16_t c)
{
    for (const WidthPair &row : rows) {
        if (row.wide == c)
            return row.narrow;
    }
    return 0;
}

// ASCII for a full-width form outside U+3000 … U+30FF, 0 if none.
char16_t asciiOf(char16_t c)
{
    // Ａ U+FF21 less the offset 0xFEE0 gives A, 0x41.
    if (c >= u'！' && c <= u'～')
        return char16_t(c - fullWidthOffset);
    if (const char16_t narrow = narrowIn(japaneseAsciiRows, c))
        return narrow;
    return narrowIn(narrowedOnlyRows, c);
}

void appendHalfWidth(QString &out, char16_t c)
{
    if (c >= firstCjkSymbol && c <= lastKatakana) {
        const HalfWidthForm form = halfWidthOfCjk[c - firstCjkSymbol];
        if (form.base) {
            out.append(QChar(form.base));
            if (form.mark)
                out.append(QChar(form.mark));
            return;
        }
    } else if (c >= u'‘') { // the lowest full-width form outside that block
        if (const char16_t ascii = asciiOf(c)) {
            out.append(QChar(ascii));
            return;
        }
    }
    out.append(QChar(c));
}
}

QString toHalfWidth(QStringView text)
{
    QString out;
    // Only a first guess: ガ becomes ｶ and ﾞ, so the result can outgrow the input.
    out.reserve(text.size());
    for (const QChar c : text)
        appendHalfWidth(out, c.unicode());
    return out;
}
