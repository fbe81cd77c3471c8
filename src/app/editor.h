#pragma once

#include "aids/phrasebook.h"
#include "app/modeless.h"
#include "editing/editcommands.h"

#include <memory>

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

private:
    void wireEditing();
    void wireAids();
    void wirePhrases();
    void wireAbout();
    void showPhraseCaptions();

    frmMDI &m_frame;
    EditCommands m_edit;
    PhraseBook m_phrases;
    ModelessDialog<Form2> m_find;
    ModelessDialog<Form3> m_replace;
    ModelessDialog<Form6> m_phraseDialog;
    ModelessDialog<Form7> m_readme;
    ModelessDialog<Form8> m_faces;
};
