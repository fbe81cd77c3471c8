#pragma once

#include <QString>

class Form1;

// What a document window asks of the frame that holds it.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;
    // The close request of the document: false cancels the close.
    virtual bool closeRequested(Form1 &document) = 0;
};

// Where commands find their target: the frame's active document, looked up each time.
class DocumentWorkspace
{
public:
    virtual ~DocumentWorkspace() = default;
    virtual Form1 *activeDocument() const = 0;
    // Creates a document window named caption (its loaded steps run), shows it in the frame
    // and makes it the active document. Open uses it for each file it reads. The name comes
    // first: the activation is what names the document in the status bar.
    virtual Form1 *createDocument(const QString &caption) = 0;
};

// Insertion at the caret of the active document, its breaks the document's own; does
// nothing when none is open.
void insertAtCaret(const DocumentWorkspace &workspace, const QString &text);
