#pragma once

#include "encoding/textcodec.h"
#include "textmodel/fileformat.h"

#include <QByteArrayView>
#include <optional>

struct DetectedEncoding
{
    TextEncoding encoding = TextEncoding::Cp932;
    // Bytes of a byte-order mark at the start, which are no part of the text.
    qsizetype byteOrderMarkLength = 0;
    // Set when another reading came close: the encoding it would have been.
    std::optional<TextEncoding> closeCall;
};

// Tells which encoding a file's bytes are in: a UTF-8 or UTF-16 byte-order mark; then
// UTF-16 without a mark (NUL bytes in every other position, or the high bytes of kana and
// kanji in every other position, the more plausible byte order); ISO-2022-JP (7-bit with its
// escape sequences); then the readings in code page 932, EUC-JP and UTF-8. A reading that
// decodes without errors beats one with errors; valid UTF-8 wins unless a Japanese reading
// is clearly more plausible; otherwise the most plausible reading wins. ASCII and
// undecided → code page 932. Truncated input may end inside a character.
DetectedEncoding detectEncoding(QByteArrayView bytes, TextCodec::Input input = TextCodec::Input::Complete);

// How much a decoded text looks like real writing: kana, Japanese punctuation and common
// kanji, and the letters of the alphabets (Latin, Greek, Cyrillic, Hebrew, Arabic) count
// for it, the more inside a word of their own script; private-use and C1 control
// characters count against it. halfwidthKana is what a half-width katakana is worth.
qint64 textPlausibility(QStringView text, int halfwidthKana = 2);
