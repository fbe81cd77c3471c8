#pragma once

#include "document/fileformat.h"

#include <QJsonObject>

// The file format of a document as the recovery file keeps it. Every field of FileFormat
// that a restored document needs to be saved as its file was goes through this pair.
QJsonObject fileFormatToJson(const FileFormat &format);
// Fields missing from an older recovery file keep FileFormat's defaults.
FileFormat fileFormatFromJson(const QJsonObject &object);
