/*
 * Moves text between files and document windows, and asks the user wherever a step could lose
 * something. Reading goes through readFile, which settles interrupted saves, reads and reports
 * failures, and then showContent, which puts text and format into the window. Writing ends in
 * SaveProc: bytesToSave encodes the text and reads the bytes back to compare, the file is written,
 * and only then do the document's text, format and changed mark follow. The document's FileFormat
 * is the shared state: it carries the encoding, what was left out or kept from the file, and the
 * stamp by which a later save notices another program's change. The caption serves as the file's
 * path, so it changes only after a successful write.
 */
#include "document/documentfiles.h"

#include "document/documenthost.h"
#include "document/filemessages.h"
#include "document/form1.h"
#include "document/openprogress.h"
#include "encoding/encodingchoice.h"
#include "encoding/filecontent.h"
#include "encoding/strictreaders.h"
#include "encoding/textfilereader.h"
#include "encoding/textfilewriter.h"
#include "platform/filenames.h"
#include "platform/messagebox.h"
#include "platform/filestamp.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Labels and patterns alternate between the bars, so an entry added here needs both parts.
const QString kDlgFilter = QStringLiteral(
    "テキスト文書(*.txt*)|*.txt*|HTMLファイル(*.html*)(*.htm*)|*.htm*|Mizuhane専用ファイル(*.mzh*)|*.mzh*|"
    "すべてのファイル(*.*)|*.*|");
const QString kDlgFileFilter = QStringLiteral("Mizuhane専用ファイル(*.mzh*)|*.mzh*|");
constexpr int kDialogFlags = 0x802;

bool isUnicode(TextEncoding encoding)
{
    // askAboutUnsavable offers a switch to UTF-8 only where this is false.
    return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf16LE
           || encoding == TextEncoding::Utf16BE;
}

bool sameEncoding(const FileFormat &a, const FileFormat &b)
{
    // The byte order mark counts too, so a save that only adds or drops the mark is still a change
    // of format.
    return a.encoding == b.encoding && a.byteOrderMark == b.byteOrderMark;
}

// The kept byte at or before position on its line, which joins what follows it; -1 if none.
qsizetype keptByteBefore(QStringView text, qsizetype position)
{
    // The search stays on one line. For a kept byte at 4 and position 6 it tries 6, 5 and 4 and
    // returns 4; with a line break at 5 it stops there and returns -1.
    for (qsizetype i = position; i >= 0 && text[i] != u'\n' && text[i] != u'\r'; --i) {
        if (ByteEscape::isAt(text, i))
            return i;
    }
    return -1;
}

// What "save in UTF-8" turns a document's format into: nothing of the old file's bytes kept.
FileFormat plainUtf8()
{
    // Starting from a fresh FileFormat, not a copy of the old one, is what leaves the old file's
    // details behind.
    FileFormat format;
    format.encoding = TextEncoding::Utf8;
    return format;
}

bool isSameFile(const QString &a, const QString &b)
{
    // Device and inode match even when two different names lead to one file, which comparing paths
    // would miss. Paths are compared only when a stamp is missing, as for a name that does not
    // exist yet.
    const std::optional<FileStamp> first = FileStamp::of(a);
    const std::optional<FileStamp> second = FileStamp::of(b);
    if (first && second)
        return first->device == second->device && first->inode == second->inode;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

DocumentFiles::DocumentFiles(DocumentWorkspace &workspace, MessageBoxService &messages,
                             FileDialogService &dialogs, QObject *parent)
    : QObject(parent),
      m_workspace(workspace),
      m_messages(messages),
      m_dlg(dialogs, kDlgFilter, QStringLiteral("txt"), kDialogFlags),
      m_dlgFile(dialogs, kDlgFileFilter, QStringLiteral("mzh"), kDialogFlags)
{
}

void DocumentFiles::Open()
{
    m_dlg.offerEncodings(EncodingChoices::openDialogNames(), 0);
    if (m_dlg.ShowOpen() == CommonFileDialog::Result::Cancelled)
        return;
    // Entry 0 is 自動判別, then the reading encodings in order.
    const int chosen = m_dlg.EncodingChoice();
    // Choice 1 is reading()[0], hence the minus one. Choice 0, or one outside the list, leaves
    // this empty, and the encoding is then detected.
    std::optional<TextEncoding> encoding;
    if (chosen > 0 && chosen <= EncodingChoices::reading().size())
        encoding = EncodingChoices::reading()[chosen - 1].encoding;
    openPath(m_dlg.FileName(), encoding);
}

void DocumentFiles::openPath(const QString &name, std::optional<TextEncoding> encoding)
{
    // The path is made absolute before it becomes the document's name, so a later change of the
    // current folder cannot turn saves and reloads to another file.
    const QString path = QFileInfo(name).absoluteFilePath();
    std::optional<FileContent> content = readFile(path, encoding);
    if (!content)
        return;
    // The window is made only once the file has been read, so that a failed open leaves
    // no document behind with a caption that names nothing.
    Form1 *document = m_workspace.createDocument(path);
    fill(*document, std::move(*content));
}

void DocumentFiles::Reopen(TextEncoding encoding)
{
    Form1 *document = m_workspace.activeDocument();
    if (!document || document->isUntitled())
        return;
    if (document->IsChanged()) {
        // This format serves only to get the encoding's display name for the question; the
        // document's own format is not touched.
        FileFormat format;
        format.encoding = encoding;
        const int answer = m_messages.show(FileMessages::reopenQuestion(document->caption(), encodingDisplayName(format)),
                                           FileMessages::reopenTitle(), MessageStyle::YesNoCancelQuestion);
        // Yes means save first. If that save fails or is cancelled, the reopen stops, because
        // reading the file would replace the unsaved text.
        if (answer == MessageAnswer::Yes && !saveForClose(*document))
            return;
        // No goes on and gives up the changes; an answer other than Yes or No leaves the document
        // as it is.
        if (answer != MessageAnswer::Yes && answer != MessageAnswer::No)
            return;
    }
    // The caption is asked for only now, since the save above may have gone to a new name. Nothing
    // is put into the document until the read has succeeded, so a failed read keeps the old text.
    if (std::optional<FileContent> content = readFile(document->caption(), encoding))
        fill(*document, std::move(*content));
}

void DocumentFiles::fill(Form1 &document, FileContent content)
{
    try {
        showContent(document, std::move(content));
    } catch (const std::bad_alloc &) {
        // A document that holds part of its file, or none of it, must not stay to be saved
        // over it: the window goes, the user is told and the other documents stay as they are.
        const QString path = document.caption();
        // Cleared before close(), so that confirmClose finds no changes and does not offer to save
        // a half-filled document. The path was copied above because the message comes after the
        // window is closed.
        document.setIsChanged(false);
        document.close();
        m_messages.show(FileMessages::noMemoryToShow(path), QString(), MessageStyle::Warning);
    }
}

void DocumentFiles::settleInterruptedSaves(const QString &path)
{
    // The leading :: picks the free function; without it the name would find this method, which
    // returns nothing to loop over.
    for (const InterruptedSave &save : ::settleInterruptedSaves(path)) {
        const QString message = FileMessages::interruptedSave(save);
        // An empty message means that this save left nothing the user needs to know.
        if (!message.isEmpty())
            m_messages.show(message, QString(), MessageStyle::Information);
    }
}

void DocumentFiles::reload(Form1 &document)
{
    if (document.isUntitled())
        return;
    if (document.IsChanged()) {
        const int answer = m_messages.show(FileMessages::reloadQuestion(document.caption()),
                                           FileMessages::reloadTitle(), MessageStyle::YesNoQuestion);
        if (answer != MessageAnswer::Yes)
            return;
    }
    // The current encoding is passed on, so a reload does not detect it anew and cannot switch a
    // document the user opened in a chosen encoding.
    if (std::optional<FileContent> content = readFile(document.caption(), document.fileFormat().encoding))
        showContent(document, std::move(*content));
}

std::optional<FileContent> DocumentFiles::readFile(const QString &path, std::optional<TextEncoding> encoding)
{
    // This comes before the reader opens the file, so that old content put back by the settling is
    // what gets read.
    settleInterruptedSaves(path);
    TextFileReader reader(path);
    if (reader.open() != TextFileReader::Problem::None) {
        showOpenFailure(path, reader);
        return std::nullopt;
    }
    // The first part is enough for a file that is not longer than it. For a longer one Yes reads
    // it whole, No keeps to the first part, and another answer opens nothing.
    auto extent = TextFileReader::Extent::FirstPart;
    if (reader.isLongerThanFirstPart()) {
        const int answer = m_messages.show(FileMessages::longFileQuestion(path, reader.size()),
                                           FileMessages::longFileTitle(), MessageStyle::YesNoCancelQuestion);
        if (answer == MessageAnswer::Yes)
            extent = TextFileReader::Extent::WholeFile;
        else if (answer != MessageAnswer::No)
            return std::nullopt;
    }
    // The reader's callback refers to this variable, so it has to outlive read(). It stays empty
    // for partial reads and for files below ShownFrom.
    std::optional<OpenProgress> progress;
    if (extent == TextFileReader::Extent::WholeFile && reader.size() >= OpenProgress::ShownFrom) {
        progress.emplace(path);
        reader.setProgress([&progress](qint64 done, qint64 total) { return progress->update(done, total); });
    }
    FileContent content = reader.read(extent, encoding);
    // Taken down before the check below, so that the progress display is gone when a failure
    // message appears.
    progress.reset();
    // Checked a second time because a file that opened well can still fail while it is read.
    if (reader.problem() != TextFileReader::Problem::None) {
        showOpenFailure(path, reader);
        return std::nullopt;
    }
    return content;
}

void DocumentFiles::showContent(Form1 &document, FileContent content)
{
    document.Text1()->setText(content.text);
    // Cleared after setText, so that filling the window does not leave the document marked as
    // changed.
    document.setIsChanged(false);
    document.setFileFormat(std::move(content.format));
    // The format is taken from the document from here on, since content.format has been moved
    // away.
    const FileFormat &format = document.fileFormat();
    // At most one message appears: the warning about undecodable content takes precedence over the
    // notice about kept bytes.
    if (format.lossy)
        m_messages.show(FileMessages::undecodableWarning(document.caption(), format.encoding), QString(),
                        MessageStyle::Warning);
    else if (format.keptBytes > 0)
        m_messages.show(FileMessages::keptBytesNotice(document.caption(), format.encoding, format.keptBytes),
                        QString(), MessageStyle::Information);
    Q_EMIT fileFormatChanged(&document);
    Q_EMIT fileReadOrWritten(&document, document.caption());
}

void DocumentFiles::showOpenFailure(const QString &path, const TextFileReader &reader)
{
    const QString message = FileMessages::openFailed(path, reader);
    if (!message.isEmpty())
        m_messages.show(message, QString(), MessageStyle::Warning);
}

void DocumentFiles::Save()
{
    Form1 *document = m_workspace.activeDocument();
    // An unchanged document is not written, so its file keeps its stamp.
    if (document && document->IsChanged())
        saveToOwnFile(*document);
}

void DocumentFiles::SaveAs()
{
    if (Form1 *document = m_workspace.activeDocument())
        saveAs(*document, m_dlg);
}

void DocumentFiles::saveAsIn(int writingChoice)
{
    if (Form1 *document = m_workspace.activeDocument())
        saveAs(*document, m_dlg, document->isUntitled() ? QString() : document->caption(), writingChoice);
}

void DocumentFiles::FileMizuhane()
{
    if (Form1 *document = m_workspace.activeDocument())
        saveAs(*document, m_dlgFile);
}

void DocumentFiles::Close()
{
    if (Form1 *document = m_workspace.activeDocument())
        document->close();
}

bool DocumentFiles::saveAs(Form1 &document, CommonFileDialog &dialog, const QString &offeredName,
                           std::optional<int> writingChoice)
{
    // A copy, not a reference: the document's format is replaced below, and this one is put back
    // if the write fails.
    const FileFormat previous = document.fileFormat();
    dialog.offerEncodings(EncodingChoices::saveDialogNames(),
                          writingChoice.value_or(EncodingChoices::writingIndexOf(previous)));
    const QString name = chooseSaveName(dialog, offeredName);
    // mayWriteOver reads the document's format and caption, so it has to run while both still
    // describe the old file.
    if (name.isEmpty() || !mayWriteOver(document, name))
        return false;
    const QList<EncodingChoice> &choices = EncodingChoices::writing();
    // Clamped so that the index is valid whatever the dialog returns: with five entries, -1
    // becomes 0 and 7 becomes 4.
    const int chosen = qBound(0, dialog.EncodingChoice(), int(choices.size()) - 1);
    // Set before the write because SaveProc takes the encoding to write from the document.
    document.setFileFormat(EncodingChoices::convertedFormat(previous, choices[chosen]));
    // A failed write leaves the caption naming the file the document really belongs to,
    // and the format that file has.
    if (!SaveProc(document, name)) {
        document.setFileFormat(previous);
        return false;
    }
    document.setCaption(name);
    // Sent here in any case: SaveProc compares with the format set just above, so it cannot see
    // that the encoding differs from the previous one.
    Q_EMIT fileFormatChanged(&document);
    return true;
}

bool DocumentFiles::saveToOwnFile(Form1 &document)
{
    if (document.isUntitled())
        return saveAs(document, m_dlg);
    const QString path = document.caption();
    // The file holds more than the document: a routine save must not write over it.
    if (document.fileFormat().mustSaveAs())
        return saveAs(document, m_dlg, FileMessages::partialCopyName(path, document.fileFormat()));
    // Reached only when the document stands for its whole file, so the one remaining danger is a
    // change made by another program.
    switch (askIfChangedElsewhere(document)) {
    case ChangedElsewhereChoice::Overwrite: return SaveProc(document, path);
    case ChangedElsewhereChoice::OtherName: return saveAs(document, m_dlg, path);
    case ChangedElsewhereChoice::Cancel: return false;
    }
    return false;
}

DocumentFiles::ChangedElsewhereChoice DocumentFiles::askIfChangedElsewhere(const Form1 &document)
{
    const QString path = document.caption();
    // The stamp kept in the document's format is compared with the file's present one. Equal
    // stamps go on without a question, and so does a missing stamp on either side, except for a
    // link to nothing, which always asks.
    const std::optional<FileStamp> &known = document.fileFormat().stamp;
    const std::optional<FileStamp> now = FileStamp::of(path);
    const FileNames::Status file = FileNames::statusOf(path);
    // A link whose file is gone is no file to write over: Yes makes its file again.
    const bool linkToNothing = file.symLink && !file.exists;
    // A file that is gone loses nothing when it is written again.
    if (!linkToNothing && (!known || !now || *known == *now))
        return ChangedElsewhereChoice::Overwrite;
    const QString question = linkToNothing ? FileMessages::linkTargetGoneQuestion(path, FileNames::symLinkTarget(path))
                                           : FileMessages::changedElsewhereQuestion(path);
    const int answer = m_messages.show(question, FileMessages::changedElsewhereTitle(),
                                       MessageStyle::YesNoCancelQuestionCancelDefault);
    if (answer == MessageAnswer::Yes)
        return ChangedElsewhereChoice::Overwrite;
    // Only a plain No leads to the save dialog; closing the question in another way counts as
    // Cancel and writes nothing.
    return answer == MessageAnswer::No ? ChangedElsewhereChoice::OtherName : ChangedElsewhereChoice::Cancel;
}

bool DocumentFiles::mayWriteOver(const Form1 &document, const QString &path)
{
    const FileFormat &format = document.fileFormat();
    // Another file may be written freely, as the document's partial content does not endanger its
    // original there.
    if (!format.mustSaveAs() || !isSameFile(path, document.caption()))
        return true;
    const int answer = m_messages.show(FileMessages::partialOverwriteWarning(path, format), QString(),
                                       MessageStyle::YesNoWarningNoDefault);
    return answer == MessageAnswer::Yes;
}

QString DocumentFiles::chooseSaveName(CommonFileDialog &dialog, const QString &offeredName)
{
    // The empty string stands for a cancelled dialog, and saveAs tests for it before it writes.
    if (dialog.ShowSave(offeredName) == CommonFileDialog::Result::Cancelled)
        return QString();
    return dialog.FileName();
}

QString DocumentFiles::GetSaveFileName()
{
    return chooseSaveName(m_dlg, QString());
}

QString DocumentFiles::GetSaveFileName2()
{
    return chooseSaveName(m_dlgFile, QString());
}

bool DocumentFiles::SaveProc(Form1 &document, const QString &path)
{
    // A working copy: bytesToSave may turn it into UTF-8, and a cancelled or failed save must
    // leave the document's own format alone.
    FileFormat format = document.fileFormat();
    std::optional<SaveBytes> bytes;
    WriteResult written;
    // Encoding and writing share one try block, and each exception becomes a WriteResult, so that
    // every failure is reported in the same place below.
    try {
        bytes = bytesToSave(document, format);
        // The user chose not to save, so false is returned without a failure message.
        if (!bytes)
            return false;
        written = writeFileAtomically(path, bytes->bytes);
    } catch (const std::bad_alloc &) {
        written = {WriteResult::Problem::NoMemory, QString(), QString()};
    } catch (const TextCodec::Failure &failure) {
        written = {WriteResult::Problem::Failed, QString::fromUtf8(failure.what()), QString()};
    }
    if (!written.ok()) {
        m_messages.show(FileMessages::saveFailed(path, written), QString(), MessageStyle::Warning);
        return false;
    }
    // The file now holds the whole document as it stands.
    showWritten(document, bytes->text);
    // Worked out before the fields below are overwritten, as mustSaveAs() and keptBytes must still
    // give the values from before the save.
    const bool changed = !sameEncoding(format, document.fileFormat()) || format.mustSaveAs()
                         || format.keptBytes != bytes->keptBytes;
    format.keptBytes = bytes->keptBytes;
    // The marks for missing or damaged content go, because the file now has exactly what the
    // document has. If they stayed, the next Save would ask for another name.
    format.truncated = false;
    format.lossy = false;
    format.unreadBytes = 0;
    format.replacedBytes = 0;
    format.source = bytes->source;
    // Taken after the write, so that the next save does not mistake this one for another program's
    // change.
    format.stamp = FileStamp::of(path);
    document.setFileFormat(std::move(format));
    // Comes after showWritten, whose replacement of the text must not count as an unsaved edit.
    document.setIsChanged(false);
    if (changed)
        Q_EMIT fileFormatChanged(&document);
    Q_EMIT fileReadOrWritten(&document, path);
    // Needs the new format in the document, since it looks up the encoding there.
    noteStrictReaders(document, bytes->bytes);
    return true;
}

// What strict readers of EUC-JP and JIS refuse (NEC's and IBM's codes, which Windows-style
// readers take) is written as the user has it, and the user is told once which it is.
void DocumentFiles::noteStrictReaders(Form1 &document, QByteArrayView written)
{
    if (document.toldOfStrictReaders())
        return;
    const TextEncoding encoding = document.fileFormat().encoding;
    const QList<char32_t> refused = refusedByStrictReaders(written, encoding);
    // The document is not marked as told here, so a later save that does contain such characters
    // still gives the note.
    if (refused.isEmpty())
        return;
    document.setToldOfStrictReaders();
    Q_EMIT savedWithNote(strictReadersNote(encoding, refused));
}

std::optional<DocumentFiles::SaveBytes> DocumentFiles::bytesToSave(Form1 &document, FileFormat &format)
{
    // A copy that takes the "?" replacements. The window's text stays untouched until the file has
    // been written.
    QString text = document.document().text();
    std::optional<EncodedText> encoded = encodeWithUnsavable(document, text, format);
    if (!encoded)
        return std::nullopt;
    // back.misread is a position in text, or negative when the bytes read back as the same text.
    ReadBack back = readBack(text, *encoded, format);
    // Never write bytes that read back as other text than the user saw: a kept byte that
    // would join the text next to it is written as "?" once the user agrees.
    for (bool asked = false; back.misread >= 0; back = readBack(text, *encoded, format)) {
        // A kept byte earlier on the line is taken as the cause. Without one the encoder itself
        // wrote another character, and settleMiswritten asks about that.
        const qsizetype joining = keptByteBefore(text, back.misread);
        if (joining < 0) {
            if (!settleMiswritten(document, text, back.misread, format))
                return std::nullopt;
        } else if (asked || askAboutJoiningBytes(document, text, back.misread)) {
            // One agreement covers the whole save: later joining bytes are replaced without a
            // further question. Each replacement is one unit for one unit, so the positions of the
            // other characters do not move.
            asked = true;
            text[joining] = u'?';
        } else {
            showPlace(document, joining, 1);
            return std::nullopt;
        }
        // The text or the format has just changed, so it is encoded anew before the loop reads it
        // back. Further misread places are then handled one per round.
        encoded = encodeFileContent(text, format);
    }
    // The order matters: a braced list is evaluated from left to right, so the kept bytes are
    // counted before text is moved away.
    return SaveBytes{std::move(encoded->bytes), std::move(back.source), ByteEscape::countIn(text), std::move(text)};
}

void DocumentFiles::showWritten(Form1 &document, const QString &written)
{
    TextControl *control = document.Text1();
    const QString shown = control->Text();
    // Without this test each save would set the text again and add an undo step that changes
    // nothing.
    if (shown == written)
        return;
    // The caret keeps its place in the text around it; only characters became "?".
    const qsizetype caret = control->SelStart();
    // The length of the beginning that both texts share; a caret within it stays where it is.
    const qsizetype same = std::mismatch(shown.cbegin(), shown.cend(), written.cbegin(), written.cend()).first - shown.cbegin();
    control->setText(written);
    // Behind the first difference the caret moves by the change in length. If a two-unit character
    // in a text of 6 units became "?" at 2, the new length is 5 and a caret at 5 moves to 4,
    // before the same character. qMax keeps it from slipping into the shared beginning.
    const qsizetype moved = caret <= same ? caret : qMax(same, caret - (shown.size() - written.size()));
    control->setSelStart(qMin(moved, written.size()));
}

bool DocumentFiles::settleMiswritten(Form1 &document, QString &text, qsizetype position, FileFormat &format)
{
    // A character beyond U+FFFF takes two units of a QString. Both must be replaced or selected
    // together, or half a character would remain.
    const qsizetype width = text[position].isHighSurrogate() && position + 1 < text.size() ? 2 : 1;
    const char32_t character = width == 2 ? QChar::surrogateToUcs4(text[position], text[position + 1])
                                          : text[position].unicode();
    switch (askAboutUnsavable(document, text, {{position, character}})) {
    case UnsavableChoice::SaveInUtf8:
        // Only the format changes; the text keeps its character, and bytesToSave encodes it again.
        format = plainUtf8();
        return true;
    case UnsavableChoice::Replace:
        text.replace(position, width, u'?');
        return true;
    case UnsavableChoice::Cancel:
        break;
    }
    showPlace(document, position, int(width));
    return false;
}

std::optional<EncodedText> DocumentFiles::encodeWithUnsavable(Form1 &document, QString &text, FileFormat &format)
{
    EncodedText encoded = encodeFileContent(text, format);
    if (encoded.unmappable.isEmpty())
        return encoded;
    switch (askAboutUnsavable(document, text, encoded.unmappable)) {
    case UnsavableChoice::SaveInUtf8:
        format = plainUtf8();
        return encodeFileContent(text, format);
    case UnsavableChoice::Replace:
        // Replaced from the last to the first, because a two-unit character shrinks to one "?".
        // With such characters at 3 and 7, starting at 3 would move the second to 6 and make its
        // stored position wrong.
        for (auto it = encoded.unmappable.crbegin(); it != encoded.unmappable.crend(); ++it)
            text.replace(it->position, it->character > 0xFFFF ? 2 : 1, u'?');
        return encodeFileContent(text, format);
    case UnsavableChoice::Cancel:
        break;
    }
    // Nothing has been replaced on this path, so the reported position still fits the text in the
    // window.
    const UnmappableCharacter &first = encoded.unmappable.first();
    showPlace(document, first.position, first.character > 0xFFFF ? 2 : 1);
    return std::nullopt;
}

bool DocumentFiles::askAboutJoiningBytes(const Form1 &document, QStringView text, qsizetype position)
{
    const int answer = m_messages.show(FileMessages::joiningBytesQuestion(document.caption(), text, position),
                                       FileMessages::joiningBytesTitle(), MessageStyle::YesNoCancelQuestionCancelDefault);
    // No and Cancel both stop the save; bytesToSave then selects the byte in question.
    return answer == MessageAnswer::Yes;
}

DocumentFiles::UnsavableChoice DocumentFiles::askAboutUnsavable(const Form1 &document, QStringView text,
                                                                const QList<UnmappableCharacter> &characters)
{
    const TextEncoding encoding = document.fileFormat().encoding;
    // The meaning of the answers depends on this. With UTF-8 on offer, Yes switches to it and No
    // writes "?"; in a Unicode encoding Yes writes "?" and No cancels.
    const bool offerUtf8 = !isUnicode(encoding);
    const int answer = m_messages.show(
        FileMessages::unsavableCharacters(document.caption(), encoding, text, characters, offerUtf8),
        FileMessages::unsavableTitle(), MessageStyle::YesNoCancelQuestionCancelDefault);
    if (answer == MessageAnswer::Yes)
        return offerUtf8 ? UnsavableChoice::SaveInUtf8 : UnsavableChoice::Replace;
    if (answer == MessageAnswer::No && offerUtf8)
        return UnsavableChoice::Replace;
    return UnsavableChoice::Cancel;
}

void DocumentFiles::showPlace(Form1 &document, qsizetype position, int length)
{
    TextControl *text = document.Text1();
    text->setSelStart(position);
    text->setSelLength(length);
    text->SetFocus();
}

bool DocumentFiles::confirmClose(Form1 &document)
{
    if (!document.IsChanged())
        return true;
    const int answer = m_messages.show(FileMessages::saveQuestion(document.caption()),
                                       FileMessages::saveQuestionTitle(), MessageStyle::YesNoCancelQuestion);
    // The close goes ahead only if the save succeeded, so a failed write keeps the window and its
    // text.
    if (answer == MessageAnswer::Yes)
        return saveForClose(document);
    // No closes and drops the changes; Cancel keeps the document open.
    return answer == MessageAnswer::No;
}

// Reopen relies on this result as well, before it replaces the text with the file's.
bool DocumentFiles::saveForClose(Form1 &document)
{
    // A cancelled save dialog or question cancels the close: closing would lose the text.
    return saveToOwnFile(document);
}
