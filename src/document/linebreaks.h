#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A text with its line breaks taken out: the lines as the editor's paragraphs hold them,
// and for each line but the last the break that ended it, kept exactly as it came.
struct SplitText
{
    // The characters that QTextDocument treats as paragraph breaks, joined by '\n'.
    QString joined;
    // One entry per break, in order: the break's exact characters ("\r\n", "\n", "\r",
    // or a character the editor would take as a break, such as U+2029).
    QList<QStringView> breaks;
};

namespace LineBreak {
// The break every typed or generated line gets.
inline constexpr QStringView CrLf = u"\r\n";

SplitText split(QStringView text);
// A break code as stored per paragraph: CrLfCode for CR LF, otherwise the single break
// character. A paragraph that the text layer made by itself (an undo restoring a deleted
// break) has UnsetCode and takes the document's usual break.
constexpr int UnsetCode = -1;
constexpr int CrLfCode = 0x0D0A;
int code(QStringView lineBreak);
QStringView fromCode(int code);
// The number of UTF-16 units a break code stands for in the whole text.
inline int width(int code) { return code == CrLfCode ? 2 : 1; }
// The break the text uses most; CR LF for a text without breaks and on a tie.
int usualCode(const SplitText &split);
}
