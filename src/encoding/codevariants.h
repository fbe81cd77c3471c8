#pragma once

#include "encoding/textcodec.h"

#include <QByteArrayView>
#include <QHash>

// The characters that bytes store under another of their codes than the one the codec
// writes (code page 932 has several codes for some characters: ≒ as 0x81E0 and 0x8790,
// 纊 as 0xFA5C and 0xED40). For each, the code the file uses most often, when that is not
// the codec's own; empty when writing the decoded text gives back the same bytes.
QHash<char32_t, QByteArray> findPreferredCodes(QByteArrayView bytes, const TextCodec &codec);
