/*
 * Inserts text at the active document's caret, if there is one.
 */
#include "document/documenthost.h"

#include "document/form1.h"

void insertAtCaret(const DocumentWorkspace &workspace, const QString &text)
{
    if (Form1 *document = workspace.activeDocument())
        document->Text1()->insertText(text);
}
