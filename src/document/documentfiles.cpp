#include "document/documentfiles.h"

#include "document/documenthost.h"
#include "document/encodingchoice.h"
#include "document/filecontent.h"
#include "document/filemessages.h"
#include "document/form1.h"
#include "document/textfilereader.h"
#include "document/textfilewriter.h"
#include "platform/messagebox.h"

#include <QFileInfo>

namespace {

const QString kDlgFilter = QStringLiteral(
    "テキスト文書(*.txt*)|*.txt*|HTMLファイル(*.html*)(*.htm*)|*.htm*|Mizuhane専用ファイル(*.mzh*)|*.mzh*|"
    "すべてのファイル(*.*)|*.*|");
const QString kDlgFileFilter = QStringLiteral("Mizuhane専用ファイル(*.mzh*)|*.mzh*|");
constexpr int kDialogFlags = 0x802;

bool isUnicode(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf16LE
           || encoding == TextEncoding::Utf16BE;
}

bool sameEncoding(const FileFormat &a, const FileFormat &b)
{
    return a.encoding == b.encoding && a.byteOrderMark == b.byteOrderMark;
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
    std::optional<TextEncoding> encoding;
    if (chosen > 0 && chosen <= EncodingChoices::reading().size())
        encoding = EncodingChoices::reading()[chosen - 1].encoding;
    openPath(m_dlg.FileName(), encoding);
}

void DocumentFiles::openPath(const QString &name, std::optional<TextEncoding> encoding)
{
    const QString path = QFileInfo(name).absoluteFilePath();
    std::optional<FileContent> content = readFile(path, encoding);
    if (!content)
        return;
    // The window is made only once the file has been read, so that a failed open leaves
    // no document behind with a caption that names nothing.
    Form1 *document = m_workspace.createDocument();
    document->setCaption(path);
    showContent(*document, std::move(*content));
}

void DocumentFiles::Reopen(TextEncoding encoding)
{
    Form1 *document = m_workspace.activeDocument();
    if (!document || document->isUntitled())
        return;
    if (document->IsChanged()) {
        FileFormat format;
        format.encoding = encoding;
        const int answer = m_messages.show(FileMessages::reopenQuestion(document->caption(), encodingDisplayName(format)),
                                           FileMessages::reopenTitle(), MessageStyle::YesNoCancelQuestion);
        if (answer == MessageAnswer::Yes && !saveForClose(*document))
            return;
        if (answer != MessageAnswer::Yes && answer != MessageAnswer::No)
            return;
    }
    if (std::optional<FileContent> content = readFile(document->caption(), encoding))
        showContent(*document, std::move(*content));
}

std::optional<FileContent> DocumentFiles::readFile(const QString &path, std::optional<TextEncoding> encoding)
{
    TextFileReader reader(path);
    if (reader.open() != TextFileReader::Problem::None) {
        showOpenFailure(path, reader);
        return std::nullopt;
    }
    auto extent = TextFileReader::Extent::FirstPart;
    if (reader.isLongerThanFirstPart()) {
        const int answer = m_messages.show(FileMessages::longFileQuestion(path, reader.size()),
                                           FileMessages::longFileTitle(), MessageStyle::YesNoCancelQuestion);
        if (answer == MessageAnswer::Yes)
            extent = TextFileReader::Extent::WholeFile;
        else if (answer != MessageAnswer::No)
            return std::nullopt;
    }
    FileContent content = reader.read(extent, encoding);
    if (reader.problem() != TextFileReader::Problem::None) {
        showOpenFailure(path, reader);
        return std::nullopt;
    }
    return content;
}

void DocumentFiles::showContent(Form1 &document, FileContent content)
{
    document.Text1()->setText(content.text);
    document.setIsChanged(false);
    document.fileFormat() = std::move(content.format);
    if (document.fileFormat().lossy)
        m_messages.show(FileMessages::undecodableWarning(document.caption(), document.fileFormat().encoding),
                        QString(), MessageStyle::Warning);
    Q_EMIT fileFormatChanged(&document);
}

void DocumentFiles::showOpenFailure(const QString &path, const TextFileReader &reader)
{
    m_messages.show(FileMessages::openFailed(path, reader.problem(), reader.errorString()), QString(),
                    MessageStyle::Warning);
}

void DocumentFiles::Save()
{
    Form1 *document = m_workspace.activeDocument();
    if (!document || !document->IsChanged())
        return;
    if (document->isUntitled())
        return SaveAs();
    if (mustAskForName(*document))
        return saveAs(*document, m_dlg, document->caption());
    SaveProc(*document, document->caption());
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

void DocumentFiles::saveAs(Form1 &document, CommonFileDialog &dialog, const QString &offeredName,
                           std::optional<int> writingChoice)
{
    const FileFormat previous = document.fileFormat();
    dialog.offerEncodings(EncodingChoices::saveDialogNames(),
                          writingChoice.value_or(EncodingChoices::writingIndexOf(previous)));
    const QString name = chooseSaveName(dialog, offeredName);
    if (name.isEmpty())
        return;
    const QList<EncodingChoice> &choices = EncodingChoices::writing();
    const int chosen = qBound(0, dialog.EncodingChoice(), int(choices.size()) - 1);
    document.fileFormat() = EncodingChoices::convertedFormat(previous, choices[chosen]);
    // A failed write leaves the caption naming the file the document really belongs to,
    // and the format that file has.
    if (!SaveProc(document, name)) {
        document.fileFormat() = previous;
        return;
    }
    document.setCaption(name);
    Q_EMIT fileFormatChanged(&document);
}

bool DocumentFiles::mustAskForName(const Form1 &document) const
{
    return document.isUntitled() || document.fileFormat().mustSaveAs();
}

QString DocumentFiles::chooseSaveName(CommonFileDialog &dialog, const QString &offeredName)
{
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
    const QString text = document.Text1()->Text();
    FileFormat format = document.fileFormat();
    EncodedText encoded = encodeFileContent(text, format);
    if (!encoded.unmappable.isEmpty()) {
        switch (askAboutUnsavable(document, text, encoded.unmappable)) {
        case UnsavableChoice::SaveInUtf8:
            format = FileFormat();
            format.encoding = TextEncoding::Utf8;
            encoded = encodeFileContent(text, format);
            break;
        case UnsavableChoice::Replace:
            break;
        case UnsavableChoice::Cancel:
            showCharacter(document, encoded.unmappable.first());
            return false;
        }
    }
    const WriteResult written = writeFileAtomically(path, encoded.bytes);
    if (!written.ok()) {
        m_messages.show(FileMessages::saveFailed(path, written), QString(), MessageStyle::Warning);
        return false;
    }
    // The file now holds the whole document as it stands.
    format.truncated = false;
    format.lossy = false;
    const bool changed = !sameEncoding(format, document.fileFormat());
    document.fileFormat() = std::move(format);
    document.setIsChanged(false);
    if (changed)
        Q_EMIT fileFormatChanged(&document);
    return true;
}

DocumentFiles::UnsavableChoice DocumentFiles::askAboutUnsavable(const Form1 &document, QStringView text,
                                                                const QList<UnmappableCharacter> &characters)
{
    const TextEncoding encoding = document.fileFormat().encoding;
    const bool offerUtf8 = !isUnicode(encoding);
    const int answer = m_messages.show(
        FileMessages::unsavableCharacters(document.caption(), encoding, text, characters, offerUtf8),
        FileMessages::unsavableTitle(), MessageStyle::YesNoCancelQuestion);
    if (answer == MessageAnswer::Yes)
        return offerUtf8 ? UnsavableChoice::SaveInUtf8 : UnsavableChoice::Replace;
    if (answer == MessageAnswer::No && offerUtf8)
        return UnsavableChoice::Replace;
    return UnsavableChoice::Cancel;
}

void DocumentFiles::showCharacter(Form1 &document, const UnmappableCharacter &character)
{
    TextControl *text = document.Text1();
    text->setSelStart(int(character.position));
    text->setSelLength(character.character > 0xFFFF ? 2 : 1);
    text->SetFocus();
}

bool DocumentFiles::confirmClose(Form1 &document)
{
    if (!document.IsChanged())
        return true;
    const int answer = m_messages.show(FileMessages::saveQuestion(document.caption()),
                                       FileMessages::saveQuestionTitle(), MessageStyle::YesNoCancelQuestion);
    if (answer == MessageAnswer::Yes)
        return saveForClose(document);
    return answer == MessageAnswer::No;
}

bool DocumentFiles::saveForClose(Form1 &document)
{
    QString path = document.caption();
    if (mustAskForName(document)) {
        path = chooseSaveName(m_dlg, document.isUntitled() ? QString() : document.caption());
        // A cancelled save dialog cancels the close: closing would lose the text.
        if (path.isEmpty())
            return false;
    }
    return SaveProc(document, path);
}
