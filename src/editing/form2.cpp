/*
 * Builds the find dialog's controls from positions in twips and hands a press of the search button
 * to findNext of the base class, which searches and selects the match. The constructor calls load
 * last, since load fills the controls made before it. The caret is placed in load and again in
 * firstShown, because showing the dialog selects the search text.
 */
#include "editing/form2.h"

#include "textview/textcontrol.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

Form2::Form2(DocumentWorkspace &workspace, MessageBoxService &messages, QWidget *owner)
    : FindReplaceDialog(workspace, messages, owner, QStringLiteral("文字列検索"), QSize(5730, 2760))
{
    setObjectName(QStringLiteral("Form2"));
    m_search = addLineEdit(QStringLiteral("Text1"), QRect(120, 360, 4215, 270));
    addLabel(QStringLiteral("Label1"), QStringLiteral("検索する文字列："), QPoint(120, 120), m_search);
    QGroupBox *frame = addFrame(QStringLiteral("Frame1"), QStringLiteral("検索の設定"), QRect(120, 720, 4215, 1455));
    m_fromTop = addCheckBox(frame, QStringLiteral("Check1"), QStringLiteral("先頭から検索する"),
                            QRect(240, 240, 3375, 255));
    m_exact = addCheckBox(frame, QStringLiteral("Check2"), QStringLiteral("大文字、小文字などのすべての文字を判別"),
                          QRect(240, 600, 3735, 255));
    // The base class keeps this check box and consults it through usesPattern, so here it is
    // needed just for the tab order.
    QCheckBox *pattern = addPatternControls(frame, QStringLiteral("Check3"), QRect(240, 960, 3375, 255), m_search,
                                            QStringLiteral("Label2"), QRect(120, 2235, 5490, 450));
    QPushButton *findNext = addButton(QStringLiteral("Command1"), QStringLiteral("次を検索"),
                                      QRect(4440, 360, 1095, 375));
    QPushButton *cancel = addButton(QStringLiteral("Command2"), QStringLiteral("キャンセル"),
                                    QRect(4440, 960, 1095, 375));
    setTabOrderChain({m_search, m_fromTop, m_exact, pattern, findNext, cancel});

    connect(findNext, &QPushButton::clicked, this, &Form2::findNextPressed);
    // Closing also deletes the dialog, because the base class sets Qt::WA_DeleteOnClose.
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    load();
}

void Form2::load()
{
    const TextControl *text = activeText();
    m_search->setText(text ? text->SelText() : QString());
    placeCaretAtEnd();
    // The first press therefore searches from position 1; once a search has run, findNext clears
    // the box and later presses go on behind the selection.
    m_fromTop->setChecked(true);
    m_search->setFocus();
}

void Form2::firstShown()
{
    // Showing a dialog focuses its first control as if by Tab, which selects a line
    // edit's whole text; the load step wants the caret at the end instead.
    placeCaretAtEnd();
}

void Form2::placeCaretAtEnd()
{
    m_search->deselect();
    m_search->end(false);
}

void Form2::findNextPressed()
{
    findNext(m_search->text(), m_fromTop, m_exact, QStringLiteral("文字列の検索が終了しました。"));
}
