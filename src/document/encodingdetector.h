#pragma once

#include "document/fileformat.h"
#include "document/textcodec.h"

#include <QByteArrayView>

struct DetectedEncoding
{
    TextEncoding encoding = TextEncoding::Cp932;
    // Bytes of a byte-order mark at the start, which are no part of the text.
    qsizetype byteOrderMarkLength = 0;
};

// Tells which encoding a file's bytes are in: a UTF-8 or UTF-16 byte-order mark; then
// ISO-2022-JP (7-bit with its escape sequences); then valid UTF-8 that cannot be short
// EUC-JP; otherwise whichever of code page 932, UTF-8 and EUC-JP reads as the most
// plausible Japanese text with the fewest undecodable bytes. ASCII and undecided → code
// page 932. Truncated input may end inside a character.
DetectedEncoding detectEncoding(QByteArrayView bytes, TextCodec::Input input = TextCodec::Input::Complete);

// How much a decoded text looks like Japanese: kana, Japanese punctuation and common
// kanji count for it; private-use and C1 control characters count against it.
qint64 japaneseTextScore(QStringView text);
