#pragma once

#include "encoding/textcodec.h"
#include "encoding/textfilereader.h"
#include "encoding/textfilewriter.h"
#include "textmodel/fileformat.h"

#include <QList>
#include <QString>
#include <QStringView>

// The texts with which the file commands tell the user what happened or ask what to do.
namespace FileMessages {

QString saveQuestionTitle();
// "<caption>は保存されていません。" CR LF "変更を保存しますか？"
QString saveQuestion(const QString &caption);

// Why the file could not be opened; for a file too large, what it would take. Nothing is
// said of a reading the user stopped.
QString openFailed(const QString &path, const TextFileReader &reader);
// Memory ran out while the text read was put in its document.
QString noMemoryToShow(const QString &path);

QString longFileTitle();
// Yes reads the whole file, No its first part, Cancel nothing.
QString longFileQuestion(const QString &path, qint64 size);

QString undecodableWarning(const QString &path, TextEncoding encoding);
// For a file with bytes the encoding cannot read, kept as they are.
QString keptBytesNotice(const QString &path, TextEncoding encoding, qint64 bytes);

QString saveFailed(const QString &path, const WriteResult &result);

// A rewrite in place that an editor's end cut short, once settled; "" when there is nothing
// to tell (the new or the old content was whole).
QString interruptedSave(const InterruptedSave &save);

QString unsavableTitle();
// Lists the first few characters with their line numbers. With offerUtf8, Yes saves in
// UTF-8, No writes "?" for them and Cancel does not save; without it, Yes writes "?" and
// the other answers do not save.
QString unsavableCharacters(const QString &caption, TextEncoding encoding, QStringView text,
                            const QList<UnmappableCharacter> &characters, bool offerUtf8);

QString reopenTitle();
// Yes saves the changes first, No drops them, Cancel does not reopen.
QString reopenQuestion(const QString &caption, const QString &encodingName);

QString reloadTitle();
// Yes reads the file again and drops the unsaved changes; No, the default, keeps them.
QString reloadQuestion(const QString &caption);

// The name Save As offers for a document that holds less than its whole file at path:
// "<name> (先頭部分).<suffix>" or "<name> (読めない文字を置換).<suffix>".
QString partialCopyName(const QString &path, const FileFormat &format);
// Yes writes the document over its own file though part of it would be lost; No, the default,
// writes nothing.
QString partialOverwriteWarning(const QString &path, const FileFormat &format);

QString changedElsewhereTitle();
// Yes overwrites, No saves under another name, Cancel (the default) writes nothing.
QString changedElsewhereQuestion(const QString &path);
// The same answers, for a symbolic link whose file is gone: Yes makes that file again (the
// link stays), No saves under another name, Cancel writes nothing.
QString linkTargetGoneQuestion(const QString &path, const QString &target);

QString joiningBytesTitle();
// Yes writes "?" for the kept bytes that would join the text next to them; No and Cancel (the
// default) do not save.
QString joiningBytesQuestion(const QString &caption, QStringView text, qsizetype position);

// The 1-based line of position in text; CR LF, LF and CR each end a line.
int lineNumberAt(QStringView text, qsizetype position);

} // namespace FileMessages
