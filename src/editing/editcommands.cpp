/*
 * Carries out undo, clipboard, selection and conversion commands by reading and writing the active
 * document's text control. activeText fetches that control anew for each command, so no pointer is
 * kept that a closed document could leave dangling. Cut and copied text passes through
 * LineBreaks::forOtherPrograms before it reaches the clipboard.
 */
#include "editing/editcommands.h"

#include "document/documenthost.h"
#include "document/form1.h"
#include "platform/clipboard.h"
#include "textmodel/linebreaks.h"

EditCommands::EditCommands(DocumentWorkspace &workspace, ClipboardService &clipboard)
    : m_workspace(workspace), m_clipboard(clipboard)
{
}

TextControl *EditCommands::activeText() const
{
    const Form1 *document = m_workspace.activeDocument();
    return document ? document->Text1() : nullptr;
}

void EditCommands::undo()
{
    if (TextControl *text = activeText()) {
        text->SetFocus();
        text->undo();
    }
}

void EditCommands::redo()
{
    if (TextControl *text = activeText()) {
        text->SetFocus();
        text->redo();
    }
}

void EditCommands::cut()
{
    if (TextControl *text = activeText()) {
        // Both clipboard calls need the selected text, so it is read before the last step empties
        // the selection.
        const QString cut = LineBreaks::forOtherPrograms(text->SelText());
        m_clipboard.setText(cut);
        m_clipboard.releaseSelectionText(cut); // a middle click no longer pastes what is gone
        text->setSelText(QString());
    }
}

void EditCommands::copy()
{
    if (TextControl *text = activeText()) {
        m_clipboard.clear();
        m_clipboard.setText(LineBreaks::forOtherPrograms(text->SelText()));
    }
}

void EditCommands::paste()
{
    if (TextControl *text = activeText())
        text->insertText(m_clipboard.text());
}

void EditCommands::deleteSelection()
{
    if (TextControl *text = activeText())
        text->setSelText(QString());
}

void EditCommands::selectAll()
{
    if (TextControl *text = activeText()) {
        text->setSelStart(0);
        text->setSelLength(text->textLength());
    }
}

void EditCommands::convert(TextMapping mapping)
{
    // A mapping may change the length, as when toHalfWidth turns ガ into ｶﾞ, so the result replaces
    // the text as a whole.
    if (TextControl *text = activeText())
        text->setText(mapping(text->Text()));
}
