#pragma once

#include "textmodel/fileformat.h"
#include "textmodel/textdocument.h"
#include "textview/textcontrol.h"

#include <QMdiSubWindow>

class DocumentHost;
class FileChangedBar;

// One open document: a child window of the frame that holds its TextDocument, with the
// text control that shows and edits it as its client area.
class Form1 : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit Form1(DocumentHost &host, QWidget *parent = nullptr);

    TextDocument &document() { return m_document; }
    const TextDocument &document() const { return m_document; }
    TextControl *Text1() const { return m_text; }
    // Above the text, hidden until the document's file changes underneath it.
    FileChangedBar *fileChangedBar() const { return m_fileChangedBar; }

    // The full path of the document's file, or "無題<n>" for a document without one.
    // The document's file as the system names it (FileNames), or its untitled name; the
    // title shows it as FileNames::displayed does.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool isUntitled() const;
    // "無題" and the number, the caption of a document without a file.
    static QString untitledCaption(qint64 number);

    bool IsChanged() const { return m_document.isChanged(); }
    void setIsChanged(bool changed) { m_document.setChanged(changed); }

    // The encoding and other facts of the file the document came from or was saved to;
    // the document's fileFormatChanged tells of a new one.
    const FileFormat &fileFormat() const { return m_document.fileFormat(); }
    void setFileFormat(FileFormat format) { m_document.setFileFormat(std::move(format)); }

    // Whether the user has been told which characters of the document strict readers of its
    // encoding refuse; they are told once.
    bool toldOfStrictReaders() const { return m_toldOfStrictReaders; }
    void setToldOfStrictReaders() { m_toldOfStrictReaders = true; }

Q_SIGNALS:
    // IsChanged turned true (the first change after loading or saving) or false (saved).
    void isChangedChanged(bool changed);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DocumentHost &m_host;
    TextDocument m_document;
    TextControl *m_text;
    QString m_caption;
    FileChangedBar *m_fileChangedBar;
    bool m_toldOfStrictReaders = false;
};
