#pragma once

#include <QString>
#include <QStringView>

// The line breaks of text that enters or leaves a document.
namespace LineBreaks {
// The break most lines of text end with (CR LF, LF or CR); CR LF for a text without
// breaks, and CR LF before LF before CR when counts are equal.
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
