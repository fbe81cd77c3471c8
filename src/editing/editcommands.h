#pragma once

#include "editing/conversions.h"

class ClipboardService;
class DocumentWorkspace;
class TextControl;

// The Edit menu's commands on the active document's text control, looked up each time a
// command runs. With no document open every command does nothing.
class EditCommands
{
public:
    EditCommands(DocumentWorkspace &workspace, ClipboardService &clipboard);

    void undo();            // EditUndo: focus first, then the control's undo
    void redo();            // EditRedo: focus first, then the control's redo
    void cut();             // Editcut: other clipboard formats stay; the primary selection lets the cut text go
    void copy();            // EditCopy: the clipboard is emptied first
    void paste();           // EditPaste: no text on the clipboard deletes the selection
    void deleteSelection(); // EditDelete
    void selectAll();       // Editall

    // Maps the whole text and writes it back whole, changed or not.
    void convert(TextMapping mapping);

private:
    TextControl *activeText() const;

    DocumentWorkspace &m_workspace;
    ClipboardService &m_clipboard;
};
