#pragma once

#include "encoding/filecontent.h"
#include "encoding/textcodec.h"
#include "platform/filedialog.h"

#include <QObject>
#include <QString>
#include <optional>

#include <memory>
#include <optional>

class DocumentWorkspace;
class SourceLines;
struct FileFormat;
class Form1;
class MessageBoxService;
class TextFileReader;

// The file commands of the frame: open, save, save as, save as an own-format file and
// close, the frame's save operations, and the unsaved-changes step of a close request.
// The commands act on the workspace's active document and do nothing when there is none.
// Every outcome the user must know of is told through the message box service.
class DocumentFiles : public QObject
{
    Q_OBJECT
public:
    DocumentFiles(DocumentWorkspace &workspace, MessageBoxService &messages, FileDialogService &dialogs,
                  QObject *parent = nullptr);

    // The Open dialog offers the encoding to read in, detected by default.
    void Open();
    // Opens the file named in a new document, as Open does after its dialog (for a file
    // dropped on the frame or named at start-up); a relative name is taken from the current
    // folder. Without an encoding, it is detected.
    void openPath(const QString &name, std::optional<TextEncoding> encoding = std::nullopt);
    // Reads the active document's file again in the encoding given, asking first about
    // unsaved changes; nothing for a document without a file.
    void Reopen(TextEncoding encoding);
    // Reads the document's file again in its encoding, after another program changed it;
    // a document with unsaved changes asks first, and keeps them unless the user agrees.
    void reload(Form1 &document);
    void Save();
    // The save dialog offers the encoding to write, the document's own by default.
    void SaveAs();
    // Save As with an entry of EncodingChoices::writing() chosen in the dialog.
    void saveAsIn(int writingChoice);
    void FileMizuhane();
    void Close();

    // Writes the document to path; false when it was not written (the user cancelled
    // over characters that cannot be saved, or the write failed and the user was told).
    bool SaveProc(Form1 &document, const QString &path);
    // The name chosen in DLG's (DLGFile's) save dialog, or "" when it was cancelled.
    QString GetSaveFileName();
    QString GetSaveFileName2();

    // Settles the saves in place that editors now gone left cut short, telling the user of
    // each file whose old content was put back or kept aside. Open does it for its file.
    void settleInterruptedSaves(const QString &path = QString());

    // The unsaved-changes step of the document's close request: asks whether to save a
    // changed document; false cancels the close.
    bool confirmClose(Form1 &document);

    CommonFileDialog &DLG() { return m_dlg; }
    CommonFileDialog &DLGFile() { return m_dlgFile; }

Q_SIGNALS:
    // The document's file format was set by an open or changed by a save.
    void fileFormatChanged(Form1 *document);
    // The document was read from the file at path, or written to it.
    void fileReadOrWritten(Form1 *document, const QString &path);
    // Something the user should know about a save that went well, for the status bar.
    void savedWithNote(const QString &note);

private:
    enum class UnsavableChoice { SaveInUtf8, Replace, Cancel };
    enum class ChangedElsewhereChoice { Overwrite, OtherName, Cancel };
    struct SaveBytes
    {
        QByteArray bytes;
        std::shared_ptr<const SourceLines> source;
        qint64 keptBytes; // of the text, written as they were
        QString text; // what the bytes hold: the document's text, with any "?" agreed to
    };

    QString chooseSaveName(CommonFileDialog &dialog, const QString &offeredName);
    // false when nothing was written.
    bool saveAs(Form1 &document, CommonFileDialog &dialog, const QString &offeredName = QString(),
                std::optional<int> writingChoice = std::nullopt);
    std::optional<FileContent> readFile(const QString &path, std::optional<TextEncoding> encoding);
    void showContent(Form1 &document, FileContent content);
    // showContent, or when memory runs out on the way, the document closed and the user told.
    void fill(Form1 &document, FileContent content);
    // Save: writes the document over its own file, or asks for a name where that would lose
    // part of the file or another program's changes; false when nothing was written.
    bool saveToOwnFile(Form1 &document);
    ChangedElsewhereChoice askIfChangedElsewhere(const Form1 &document);
    // Whether path may be written: a document that holds less than its whole file asks
    // before it writes over that file.
    bool mayWriteOver(const Form1 &document, const QString &path);
    bool saveForClose(Form1 &document);
    // The bytes of a save, after the questions; nothing when the user chose not to save.
    // format becomes the one the bytes are in.
    std::optional<SaveBytes> bytesToSave(Form1 &document, FileFormat &format);
    // The text encoded, after the question about characters the encoding cannot hold; those
    // the user lets go become "?" in text.
    std::optional<EncodedText> encodeWithUnsavable(Form1 &document, QString &text, FileFormat &format);
    UnsavableChoice askAboutUnsavable(const Form1 &document, QStringView text,
                                      const QList<UnmappableCharacter> &characters);
    bool askAboutJoiningBytes(const Form1 &document, QStringView text, qsizetype position);
    // A character the encoder wrote as another one without reporting it (ICU writes U+F86F
    // as the code of №) is asked about as one the encoding cannot hold; false cancels.
    bool settleMiswritten(Form1 &document, QString &text, qsizetype position, FileFormat &format);
    // Puts what a save wrote into the document as one undo step where it differs (a "?" for
    // a character the file cannot hold), so that the document shows its file.
    static void showWritten(Form1 &document, const QString &written);
    // Selects the place the user must see, as a save stopped there.
    void showPlace(Form1 &document, qsizetype position, int length);
    void noteStrictReaders(Form1 &document, QByteArrayView written);
    void showOpenFailure(const QString &path, const TextFileReader &reader);

    DocumentWorkspace &m_workspace;
    MessageBoxService &m_messages;
    CommonFileDialog m_dlg;
    CommonFileDialog m_dlgFile;
};
