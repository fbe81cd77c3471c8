#pragma once

#include "document/fileformat.h"
#include "document/textcodec.h"
#include "document/textfilereader.h"
#include "document/textfilewriter.h"

#include <QList>
#include <QString>
#include <QStringView>

// The texts with which the file commands tell the user what happened or ask what to do.
namespace FileMessages {

QString saveQuestionTitle();
// "<caption>は保存されていません。" CR LF "変更を保存しますか？"
QString saveQuestion(const QString &caption);

QString openFailed(const QString &path, TextFileReader::Problem problem, const QString &errorString);

QString longFileTitle();
// Yes reads the whole file, No its first part, Cancel nothing.
QString longFileQuestion(const QString &path, qint64 size);

QString undecodableWarning(const QString &path, TextEncoding encoding);

QString saveFailed(const QString &path, const WriteResult &result);

QString unsavableTitle();
// Lists the first few characters with their line numbers. With offerUtf8, Yes saves in
// UTF-8, No writes "?" for them and Cancel does not save; without it, Yes writes "?" and
// the other answers do not save.
QString unsavableCharacters(const QString &caption, TextEncoding encoding, QStringView text,
                            const QList<UnmappableCharacter> &characters, bool offerUtf8);

QString reopenTitle();
// Yes saves the changes first, No drops them, Cancel does not reopen.
QString reopenQuestion(const QString &caption, const QString &encodingName);

// The 1-based line of position in text; CR LF, LF and CR each end a line.
int lineNumberAt(QStringView text, qsizetype position);

} // namespace FileMessages
