#include "textview/chunkedges.h"

#include <unicode/uchar.h>

#include <QChar>

#include <algorithm>

namespace {

int graphemeBreak(char32_t c)
{
    return u_getIntPropertyValue(UChar32(isShownAsSpace(c) ? U' ' : c), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

char32_t codePointBefore(QStringView text, qsizetype at)
{
    const QChar low = text[at - 1];
    if (low.isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], low);
    return low.unicode();
}

// Qt gives a character of no script of its own (punctuation, digits, spaces) the script
// of its neighbours, and clusters marks by script: an edge between two characters of a
// script of their own leaves each chunk's scripts as the whole line has them.
bool hasOwnScript(char32_t c)
{
    const QChar::Script script = QChar::script(c);
    return script != QChar::Script_Common && script != QChar::Script_Inherited && script != QChar::Script_Unknown;
}

// Kana and the kanji of the unified block: assigned, each of a script of its own, and
// joined to nothing by a cluster rule, so that the edge between two needs no look-up.
bool isPlainJapanese(char16_t unit)
{
    return (unit >= 0x3041 && unit <= 0x3096) || (unit >= 0x30A1 && unit <= 0x30FA) || (unit >= 0x4E00 && unit <= 0x9FEF);
}

// Letters of a script whose letters join (Arabic, Syriac, N'Ko, Mongolian...): an edge
// after one would cost a word its joined forms and the font's pairs, or leave the space
// after it to the first face rather than the letter's. After the space it is harmless.
bool joinsOn(QStringView text, qsizetype at)
{
    const char32_t c = codePointBefore(text, at);
    return c >= 0x0600 && u_getIntPropertyValue(UChar32(c), UCHAR_JOINING_TYPE) != U_JT_NON_JOINING;
}

} // namespace

QString displayText(QStringView line)
{
    QString text = line.toString();
    for (QChar &c : text) {
        if (isShownAsSpace(c.unicode()))
            c = u' ';
    }
    return text;
}

char32_t codePointAt(QStringView text, qsizetype at)
{
    const QChar high = text[at];
    if (high.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(high, text[at + 1]);
    return high.unicode();
}

bool isSafeEdge(QStringView text, qsizetype at)
{
    if (at <= 0 || at >= text.size() || (text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()))
        return false;
    const char32_t left = codePointBefore(text, at), right = codePointAt(text, at);
    // Qt joins a mark to a lone surrogate or to a character its tables do not know as it
    // would to a letter, where ICU's tables may see a control.
    const auto unknown = [](char32_t c) { return QChar::category(c) == QChar::Other_NotAssigned || QChar::isSurrogate(c); };
    if (unknown(left) || unknown(right))
        return false;
    const int before = graphemeBreak(left);
    const int after = graphemeBreak(right);
    return before == U_GCB_CONTROL || after == U_GCB_CONTROL || (before == U_GCB_OTHER && after == U_GCB_OTHER);
}

bool isEdgeBetweenScripts(QStringView text, qsizetype at)
{
    if (at > 0 && at < text.size() && isPlainJapanese(text[at - 1].unicode()) && isPlainJapanese(text[at].unicode()))
        return true;
    return isSafeEdge(text, at) && hasOwnScript(codePointBefore(text, at)) && hasOwnScript(codePointAt(text, at))
        && !joinsOn(text, at);
}

qsizetype nextSafeEdge(QStringView text, qsizetype from, qsizetype to, qsizetype reach)
{
    for (qsizetype at = from; at < std::min(to, from + reach); ++at) {
        if (isEdgeBetweenScripts(text, at))
            return at;
    }
    for (qsizetype at = from; at < std::min(to, from + reach); ++at) {
        if (isSafeEdge(text, at) && !joinsOn(text, at))
            return at;
    }
    for (qsizetype at = from; at < to; ++at) {
        if (isSafeEdge(text, at))
            return at;
    }
    return to;
}
