#pragma once

#include "encoding/textcodec.h"
#include "textmodel/fileformat.h"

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
    // How many of the bytes given the text was read from (less than all when truncated).
    qsizetype usedBytes = 0;
};

// Detects the encoding of a file's bytes, or takes the one the user chose, and decodes
// them, line breaks unchanged. A byte-order mark of the encoding is taken off either way.
// Truncated input is the first part of a longer file: the text ends at the last whole
// character, and the format is marked truncated.
// Throws std::bad_alloc when memory runs out and TextCodec::Failure when ICU fails.
FileContent decodeFileContent(QByteArrayView bytes, TextCodec::Input input = TextCodec::Input::Complete,
                              std::optional<TextEncoding> chosen = std::nullopt,
                              const TextCodec::Progress &progress = {});
// The same; the line map of a file read whole shares the array instead of copying it.
FileContent decodeFileContent(const QByteArray &bytes, TextCodec::Input input = TextCodec::Input::Complete,
                              std::optional<TextEncoding> chosen = std::nullopt,
                              const TextCodec::Progress &progress = {});

// The break a save adds after text so that every file ends with one: none after a break of
// its own, otherwise the break most of its lines use (CR LF in a text without breaks).
QStringView finalBreak(QStringView text);

// The bytes a save writes: the byte-order mark the file had, the text and its finalBreak().
// Lines the file had are written with the bytes they were read from.
EncodedText encodeFileContent(QStringView text, const FileFormat &format);

// What the bytes of a save read back as.
struct ReadBack
{
    // The first position of text the bytes do not read back as, or -1 when they read back as
    // text (with the look-alikes and the "?" of unmappable characters that encoding wrote).
    qsizetype misread = -1;
    // The lines of the bytes, for the next save of the same file.
    std::shared_ptr<const SourceLines> source;
};
ReadBack readBack(QStringView text, const EncodedText &encoded, const FileFormat &format);
