#pragma once

#include "aids/phrasebook.h"
#include "document/documentfiles.h"
#include "document/filewatch.h"
#include "document/recentfiles.h"
#include "editing/editcommands.h"
#include "print/printcommands.h"

#include <QPointer>

class frmMDI;
class Form2;
class Form3;
class Form6;
class Form7;
class Form8;

// Wires the commands of every subsystem into the frame's command router and owns
// what they keep between commands.
class Editor
{
public:
    explicit Editor(frmMDI &frame);
    ~Editor();

    PhraseBook &phrases() { return m_phrases; }
    DocumentFiles &files() { return m_files; }
    // A running print job stops at its next line, or gives up its submission; nothing of
    // it is printed.
    void cancelPrintJob() { m_print.cancelJob(); }

private:
    void wireFiles();
    void wireEncodingChoices();
    void wireRecentFiles();
    void showRecentFiles();
    void openRecent(int number);
    void wireEditing();
    void wireAids();
    void wirePhrases();
    void wirePrinting();
    void wireAbout();
    void showPhraseCaptions();

    frmMDI &m_frame;
    DocumentFiles m_files;
    FileWatch m_watch;
    RecentFiles m_recent;
    EditCommands m_edit;
    PhraseBook m_phrases;
    PrintCommands m_print;
    // These pointers do not own the dialogs, which are created with the frame as their owner.
    QPointer<Form2> m_find;
    QPointer<Form3> m_replace;
    QPointer<Form6> m_phraseDialog;
    QPointer<Form7> m_readme;
    QPointer<Form8> m_faces;
};
