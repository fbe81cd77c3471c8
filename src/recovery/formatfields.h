#pragma once

#include "textmodel/fileformat.h"

#include <QJsonObject>
#include <optional>

// The file format of a document as the recovery file keeps it. Every field of FileFormat
// that a restored document needs to be saved as its file was goes through this pair; the
// source lines are not kept: they are read again from the file while its stamp matches.
QJsonObject fileFormatToJson(const FileFormat &format);
// Fields missing from an older recovery file keep FileFormat's defaults; std::nullopt for
// fields that no recovery file holds (an encoding without a name, a stamp not in numbers).
std::optional<FileFormat> fileFormatFromJson(const QJsonObject &object);
