#pragma once

#include "textmodel/fileformat.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// The characters of EUC-JP or JIS bytes that only Windows-style readers take: NEC's row 13,
// the IBM extensions and the user-defined rows, outside JIS X 0208 and JIS X 0212, which
// strict readers (iconv, mail readers) refuse; in JIS also half-width katakana and JIS X
// 0212, which strict ISO-2022-JP has not. Each once, in the order they first come; none for
// the other encodings, whose readers all take what they hold.
QList<char32_t> refusedByStrictReaders(QByteArrayView bytes, TextEncoding encoding);

// What the status bar says after a save that wrote such characters.
QString strictReadersNote(TextEncoding encoding, const QList<char32_t> &characters);
