#pragma once

#include "textmodel/fileformat.h"

#include <QList>
#include <QString>
#include <QStringList>

// An encoding the user can name: to read a file in, or to write a document in.
struct EncodingChoice
{
    QString id; // ends the objectName of its menu items: mnuFileReopenEucJp
    TextEncoding encoding;
    bool byteOrderMark;
    QString caption; // menu caption with its access key

    QString name() const; // as the encoding panel shows it
};

namespace EncodingChoices {

// The encodings a file can be read in; a byte-order mark is taken off when there is one.
const QList<EncodingChoice> &reading();
// Every form the editor writes: each reading encoding, UTF-8 also with a mark, UTF-16
// also without one.
const QList<EncodingChoice> &writing();

// The Open dialog's list: "自動判別" (index 0), then reading() in order.
QStringList openDialogNames();
QStringList saveDialogNames();
// The index in writing() of the form the format has; 0 (Shift_JIS) when none matches.
int writingIndexOf(const FileFormat &format);

// The format a save in the choice writes. The same encoding keeps the codes the file
// uses; the user's choice ends any doubt a close call left.
FileFormat convertedFormat(const FileFormat &from, const EncodingChoice &to);

} // namespace EncodingChoices
