#include "document/linebreaks.h"

#include <QHash>

namespace {
// Characters on which QTextCursor::insertText starts a new paragraph.
bool isParagraphBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0)
        || c == QChar(0xFDD1);
}

const QString kSingleBreaks = QStringLiteral("\n\r\u2029\uFDD0\uFDD1");
}

namespace LineBreak {

SplitText split(QStringView text)
{
    SplitText result;
    result.joined.reserve(text.size());
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isParagraphBreak(text[i]))
            continue;
        result.joined.append(text.mid(lineStart, i - lineStart));
        result.joined.append(u'\n');
        const bool crlf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        result.breaks.append(crlf ? CrLf : fromCode(text[i].unicode()));
        if (crlf)
            ++i;
        lineStart = i + 1;
    }
    result.joined.append(text.mid(lineStart));
    return result;
}

int code(QStringView lineBreak)
{
    return lineBreak == CrLf ? CrLfCode : lineBreak.front().unicode();
}

QStringView fromCode(int code)
{
    if (code == CrLfCode)
        return CrLf;
    const qsizetype at = kSingleBreaks.indexOf(QChar(code));
    return at < 0 ? CrLf : QStringView(kSingleBreaks).mid(at, 1);
}

int usualCode(const SplitText &split)
{
    QHash<int, qsizetype> counts;
    int usual = CrLfCode;
    for (const QStringView lineBreak : split.breaks) {
        const int c = code(lineBreak);
        if (++counts[c] > counts.value(usual))
            usual = c;
    }
    return usual;
}

}
