#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Qt's PDF writer gives each glyph, as its text, the lowest code point the font maps to
// that glyph. A CJK face draws 行 and the Kangxi radical ⾏ (U+2F8F) with one glyph, so a
// printed 行 copies and searches as ⾏, and a space as a tab. These rewrite such targets
// of the file's ToUnicode maps to the characters a document holds (the radical's unified
// ideograph, the space), byte for byte and in place, so nothing else of the file moves.

struct BytePatch
{
    qsizetype offset;
    QByteArray bytes;
};

// The patches for a whole PDF file.
QList<BytePatch> textMapPatches(QByteArrayView pdf);

// Patches the PDF file open as descriptor; false when it cannot be read or written.
bool correctTextMapping(int descriptor);
