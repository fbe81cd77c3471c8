#pragma once

#include "document/fileformat.h"
#include "document/textcodec.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// What a document holds of a file: its text, and how to write it back.
struct FileContent
{
    QString text;
    FileFormat format;
    // Bytes that are no character of the detected encoding (kept as ByteEscape characters,
    // or replaced when the format is lossy).
    qsizetype undecodableBytes = 0;
};

// Detects the encoding of a file's bytes, or takes the one the user chose, and decodes
// them, line breaks unchanged. A byte-order mark of the encoding is taken off either way.
// Truncated input is the first part of a longer file: the text ends at the last whole
// character, and the format is marked truncated.
FileContent decodeFileContent(QByteArrayView bytes, TextCodec::Input input = TextCodec::Input::Complete,
                              std::optional<TextEncoding> chosen = std::nullopt);

// The bytes a save writes: the byte-order mark the file had, the text, then one CR LF.
EncodedText encodeFileContent(QStringView text, const FileFormat &format);
