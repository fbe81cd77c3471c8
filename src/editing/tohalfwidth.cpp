#include "editing/conversions.h"
#include "editing/widthtables.h"

using namespace widthtables;

namespace {
// ASCII for a full-width form outside U+3000 … U+30FF, 0 if none. ＼ has none: a
// Japanese system shows 0x5C as ¥, so ＼ would come back as ￥.
char16_t asciiOf(char16_t c)
{
    if (c >= u'！' && c <= u'～')
        return c == u'＼' ? 0 : char16_t(c - fullWidthOffset);
    for (const WidthPair &row : japaneseAsciiRows) {
        if (row.wide == c)
            return row.narrow;
    }
    return 0;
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
    } else if (c >= u'’') { // the lowest full-width form outside that block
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
    out.reserve(text.size());
    for (const QChar c : text)
        appendHalfWidth(out, c.unicode());
    return out;
}
