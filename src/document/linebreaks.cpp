/*
 * Counts and rewrites line breaks in one pass each, taking CR LF as a single break by looking one
 * character past a CR.
 */
#include "document/linebreaks.h"

namespace {
constexpr QStringView kCrLf = u"\r\n";
constexpr QStringView kLf = u"\n";
constexpr QStringView kCr = u"\r";
}

QStringView LineBreaks::dominant(QStringView text)
{
    qsizetype crLf = 0, lf = 0, cr = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++lf;
        } else if (text[i] == u'\r') {
            const bool pair = i + 1 < text.size() && text[i + 1] == u'\n';
            ++(pair ? crLf : cr);
            // Steps over the pair's LF, which would otherwise count again as a lone LF.
            i += pair ? 1 : 0;
        }
    }
    // With one CR LF, two LF and no CR this test fails and the next one picks LF.
    if (crLf >= lf && crLf >= cr)
        return kCrLf;
    return lf >= cr ? kLf : kCr;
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
