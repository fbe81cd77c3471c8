#pragma once

#include <QString>
#include <QStringView>

// The line breaks of text that enters or leaves a document.
namespace LineBreaks {
// How many breaks of each kind a text holds, kept up to date edit by edit.
struct Counts
{
    qsizetype crLf = 0, lf = 0, cr = 0;
    // Adds (sign 1) or takes away (sign -1) the breaks of text.
    void add(QStringView text, int sign = 1);
    // The break most lines end with; CR LF without breaks, and CR LF before LF before CR
    // when counts are equal.
    QStringView dominant() const;
};

QStringView dominant(QStringView text);
// text with every break (CR LF, CR alone, LF alone) written as lineBreak.
QString withBreaks(QStringView text, QStringView lineBreak);
// text as it leaves for other programs (clipboard, selection, drag): with LF breaks,
// the convention of the programs on this desktop.
inline QString forOtherPrograms(QStringView text)
{
    return withBreaks(text, u"\n");
}
}
