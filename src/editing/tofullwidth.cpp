#include "editing/conversions.h"
#include "editing/widthtables.h"

using namespace widthtables;

namespace {
bool isHalfWidthKana(char16_t c)
{
    return c >= firstHalfWidthKana && c <= lastHalfWidthKana;
}

// Appends the full-width form of the half-width kana at text[i], joined with a sound
// mark that follows it; returns how many units it took.
qsizetype appendFullWidthKana(QString &out, QStringView text, qsizetype i)
{
    const char16_t full = fullWidthOfHalfWidthKana[text[i].unicode() - firstHalfWidthKana];
    if (i + 1 < text.size()) {
        if (const char16_t joined = joinSoundMark(full, text[i + 1].unicode())) {
            out.append(QChar(joined));
            return 2;
        }
    }
    out.append(QChar(full));
    return 1;
}

char16_t fullWidthOf(char16_t c)
{
    if (c < fullWidthOfAscii.size() && fullWidthOfAscii[c])
        return fullWidthOfAscii[c];
    return c == yenSign ? u'￥' : c;
}
}

QString toFullWidth(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (isHalfWidthKana(c)) {
            i += appendFullWidthKana(out, text, i);
        } else {
            out.append(QChar(fullWidthOf(c)));
            ++i;
        }
    }
    return out;
}
