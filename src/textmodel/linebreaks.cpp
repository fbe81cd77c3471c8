/*
 * Counts line breaks by kind, picks the most frequent, and rewrites text with one kind throughout,
 * taking CR LF as a single break.
 */
#include "textmodel/linebreaks.h"

namespace {
constexpr QStringView kCrLf = u"\r\n";
constexpr QStringView kLf = u"\n";
constexpr QStringView kCr = u"\r";
}

void LineBreaks::Counts::add(QStringView text, int sign)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            lf += sign;
        } else if (text[i] == u'\r') {
            // A CR at the very end counts as a lone CR, so text must not be handed over split
            // inside a CR LF: the halves would count as one CR and one LF.
            const bool pair = i + 1 < text.size() && text[i + 1] == u'\n';
            (pair ? crLf : cr) += sign;
            i += pair ? 1 : 0;
        }
    }
}

QStringView LineBreaks::Counts::dominant() const
{
    if (crLf >= lf && crLf >= cr)
        return kCrLf;
    // With 3 LF, 3 CR and 1 CR LF, LF is chosen.
    return lf >= cr ? kLf : kCr;
}

QStringView LineBreaks::dominant(QStringView text)
{
    Counts counts;
    counts.add(text);
    return counts.dominant();
}

QString LineBreaks::withBreaks(QStringView text, QStringView lineBreak)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            result.append(c);
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        result.append(lineBreak);
    }
    return result;
}
