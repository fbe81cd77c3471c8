/*
 * Offers find next, replace and replace all on the active document, with plain text or a regular
 * expression as the search. A single replace first swaps the selection if it is a match and then
 * selects the next occurrence, so repeated presses walk through the text. Replace all works on a
 * copy of the text and writes it back once the run has succeeded. A pattern error ends the press
 * early and shows on the line set up by addPatternControls.
 */
#include "editing/form3.h"

#include "editing/regexsearch.h"
#include "editing/replaceall.h"
#include "platform/messagebox.h"
#include "textview/textcontrol.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

Form3::Form3(DocumentWorkspace &workspace, MessageBoxService &messages, QWidget *owner)
    : FindReplaceDialog(workspace, messages, owner, QStringLiteral("文字列の置換"), QSize(6735, 2760))
{
    setObjectName(QStringLiteral("Form3"));
    createControls();
    load();
}

void Form3::createControls()
{
    // The line edits are made before their labels, which take them as buddies so that the access
    // keys F and R focus them.
    m_search = addLineEdit(QStringLiteral("txtSearch"), QRect(1440, 120, 3615, 270));
    addLabel(QStringLiteral("Label1"), QStringLiteral("検索文字列(&F)"), QPoint(120, 120), m_search);
    m_replacement = addLineEdit(QStringLiteral("txtReplace"), QRect(1440, 480, 3615, 270));
    addLabel(QStringLiteral("Label2"), QStringLiteral("置換文字列(&R)"), QPoint(120, 480), m_replacement);
    QGroupBox *frame = addFrame(QStringLiteral("Frame1"), QStringLiteral("置換の設定"), QRect(120, 840, 4935, 1335));
    m_exact = addCheckBox(frame, QStringLiteral("ChkKubetu"), QStringLiteral("大文字、小文字などの文字をすべて判別する"),
                          QRect(120, 240, 3855, 255));
    m_fromTop = addCheckBox(frame, QStringLiteral("ChkTop"), QStringLiteral("はじめから検索する"),
                            QRect(120, 600, 1815, 255));
    QCheckBox *pattern = addPatternControls(frame, QStringLiteral("ChkRegex"), QRect(120, 960, 1815, 255), m_search,
                                            QStringLiteral("Label3"), QRect(120, 2235, 6495, 450));
    QPushButton *next = addButton(QStringLiteral("cmdNext"), QStringLiteral("次を検索"), QRect(5280, 120, 1335, 375));
    QPushButton *replace = addButton(QStringLiteral("cmdReplace"), QStringLiteral("置換"), QRect(5280, 600, 1335, 375));
    QPushButton *replaceAll = addButton(QStringLiteral("Command1"), QStringLiteral("すべて置換"),
                                        QRect(5280, 1080, 1335, 375));
    QPushButton *cancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("キャンセル"),
                                    QRect(5280, 1560, 1335, 375));
    setTabOrderChain({m_search, m_replacement, m_exact, m_fromTop, pattern, next, replace, replaceAll, cancel});

    connect(next, &QPushButton::clicked, this, &Form3::findNextPressed);
    connect(replace, &QPushButton::clicked, this, &Form3::replacePressed);
    connect(replaceAll, &QPushButton::clicked, this, &Form3::replaceAllPressed);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void Form3::load()
{
    const TextControl *text = activeText();
    m_search->setText(text ? text->SelText() : QString());
    // Showing the dialog selects the focused line edit's text anyway, so this dialog needs no
    // firstShown step as Form2 does.
    m_search->selectAll();
    m_fromTop->setChecked(true);
    m_search->setFocus(); // typing replaces the text taken over
}

void Form3::findNextPressed()
{
    findNext(m_search->text(), m_fromTop, m_exact, QStringLiteral("文字列の検索と置換が終了しました。"));
}

void Form3::replacePressed()
{
    TextControl *text = activeText();
    if (!text)
        return;
    const QString search = m_search->text();
    const CompareMode mode = modeOf(m_exact);
    if (usesPattern()) {
        if (!replacePatternSelection(*text, search, mode))
            return;
    } else if (!search.isEmpty() && textEquals(text->SelText(), search, mode)) {
        // An empty search text matches nothing, not the empty selection at the caret.
        text->setSelText(m_replacement->text());
    }
    // SelStart counts from 0 and the search from 1, hence the + 1. Unlike findNext, this does not
    // skip the selection: with SelStart 4 and SelLength 3 the search starts at 5, not 8.
    const qsizetype start = m_fromTop->isChecked() ? 1 : text->SelStart() + 1;
    if (!findAndSelect(*text, start, search, mode, QStringLiteral("文字の検索と置換が終了しました。"),
                       m_fromTop->isChecked()))
        return;
    m_fromTop->setChecked(false);
    focusText(*text);
}

// False means that the pattern or the replacement text is unusable. A selection that is no match
// still gives true, so that replacePressed goes on to search.
bool Form3::replacePatternSelection(TextControl &text, const QString &search, CompareMode mode)
{
    const std::unique_ptr<RegexSearch> pattern = compiledPattern(search, mode);
    if (!pattern)
        return false;
    const ReplacementTemplate replacement(m_replacement->text(), *pattern);
    showPatternMessage(replacement.error());
    if (!replacement.error().isEmpty())
        return false;
    // The whole text goes in with the selection's place, not the selected text alone, since a
    // pattern with ^ or a lookahead depends on what surrounds the match.
    if (const std::optional<QString> replaced =
            pattern->replacementIfMatched(text.Text(), text.SelStart(), text.SelLength(), replacement))
        text.setSelText(*replaced);
    return true;
}

// Gives the number of replacements, where 0 is a valid result, or std::nullopt when the pattern,
// the replacement text or the run itself fails. After a failure the caller drops whole, whatever
// it then holds.
std::optional<qint32> Form3::replacePatternMatches(QString &whole)
{
    // The case option counts here, as it does for the pattern's find next.
    const std::unique_ptr<RegexSearch> pattern = compiledPattern(m_search->text(), modeOf(m_exact));
    if (!pattern)
        return std::nullopt;
    const ReplacementTemplate replacement(m_replacement->text(), *pattern);
    showPatternMessage(replacement.error());
    if (!replacement.error().isEmpty())
        return std::nullopt;
    const RegexReplaceResult result = pattern->replaceAll(whole, replacement);
    showPatternMessage(result.problem);
    if (!result.problem.isEmpty())
        return std::nullopt;
    return result.count;
}

void Form3::replaceAllPressed()
{
    TextControl *text = activeText();
    if (!text)
        return;
    QString whole = text->Text();
    // The plain branch passes no compare mode, so the m_exact box affects just the pattern branch.
    // Neither branch looks at m_fromTop or the selection.
    const std::optional<qint32> replaced = usesPattern()
                                               ? replacePatternMatches(whole)
                                               : ReplaceAll(whole, m_search->text(), m_replacement->text());
    if (!replaced)
        return; // the pattern's line says why; the document is as it was
    const qint32 count = *replaced;
    // A count of 0 takes this path too: the text is written back and the message reports 0.
    text->setText(whole);
    messages().show(QString::number(count) + QStringLiteral("個の項目を置換しました。"), QStringLiteral("すべて置換終了"),
                    MessageStyle::Ok);
}
