#pragma once

#include "textmodel/fileformat.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// What a recovery file keeps of one document with unsaved changes: enough to open it
// again as it was, changed, with the caption and file format it had.
struct RecoveryRecord
{
    QString caption;
    QString path; // empty for a document without a file
    FileFormat format;
    QDateTime written;
    QString text;

    // The document held only the first part of its file.
    bool partOfFile() const { return format.truncated; }
};

// The bytes of a recovery file: a tag line, one line of JSON with the fields and the
// text's checksum, a line with the checksum of that JSON line, then the text as UTF-16LE,
// which keeps every QString exactly.
QByteArray encodeRecoveryRecord(const RecoveryRecord &record);
// std::nullopt for bytes that are not a whole, intact recovery file.
std::optional<RecoveryRecord> decodeRecoveryRecord(const QByteArray &bytes);
