#pragma once

#include "document/fileformat.h"
#include "document/textcontrol.h"

#include <QMdiSubWindow>

class DocumentHost;
class FileChangedBar;

// One open document: a child window of the frame whose client area is its text control.
class Form1 : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit Form1(DocumentHost &host, QWidget *parent = nullptr);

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

    bool IsChanged() const { return m_changed; }
    void setIsChanged(bool changed);

    // The encoding and other facts of the file the document came from or was saved to.
    FileFormat &fileFormat() { return m_format; }
    const FileFormat &fileFormat() const { return m_format; }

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
    TextControl *m_text;
    QString m_caption;
    FileChangedBar *m_fileChangedBar;
    bool m_changed = false;
    bool m_toldOfStrictReaders = false;
    FileFormat m_format;
};
