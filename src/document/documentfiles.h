#pragma once

#include "document/filecontent.h"
#include "document/textcodec.h"
#include "platform/filedialog.h"

#include <QObject>
#include <QString>
#include <optional>

class DocumentWorkspace;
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

    // The unsaved-changes step of the document's close request: asks whether to save a
    // changed document; false cancels the close.
    bool confirmClose(Form1 &document);

    CommonFileDialog &DLG() { return m_dlg; }
    CommonFileDialog &DLGFile() { return m_dlgFile; }

Q_SIGNALS:
    // The document's file format was set by an open or changed by a save.
    void fileFormatChanged(Form1 *document);

private:
    enum class UnsavableChoice { SaveInUtf8, Replace, Cancel };

    QString chooseSaveName(CommonFileDialog &dialog, const QString &offeredName);
    void saveAs(Form1 &document, CommonFileDialog &dialog, const QString &offeredName = QString(),
                std::optional<int> writingChoice = std::nullopt);
    std::optional<FileContent> readFile(const QString &path, std::optional<TextEncoding> encoding);
    void showContent(Form1 &document, FileContent content);
    // Whether a save must ask for a name instead of writing the caption's file.
    bool mustAskForName(const Form1 &document) const;
    bool saveForClose(Form1 &document);
    UnsavableChoice askAboutUnsavable(const Form1 &document, QStringView text,
                                      const QList<UnmappableCharacter> &characters);
    void showCharacter(Form1 &document, const UnmappableCharacter &character);
    void showOpenFailure(const QString &path, const TextFileReader &reader);

    DocumentWorkspace &m_workspace;
    MessageBoxService &m_messages;
    CommonFileDialog m_dlg;
    CommonFileDialog m_dlgFile;
};
