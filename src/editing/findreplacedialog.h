#pragma once

#include "editing/find.h"

#include <memory>

#include <QDialog>
#include <QList>

class DocumentWorkspace;
class MessageBoxService;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RegexSearch;
class TextControl;

// What the find and the replace dialog share: the window style (fixed size, no
// minimize or maximize button, modeless, unloaded on close, centred on the screen),
// controls placed in twips, no default or cancel button, and the find-next steps.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    // The active document's text control at this moment, or nullptr when none is open.
    TextControl *activeText() const;

    void setVisible(bool visible) override;

protected:
    FindReplaceDialog(DocumentWorkspace &workspace, MessageBoxService &messages, QWidget *owner,
                      const QString &caption, QSize clientTwips);

    // A label sized to its text; with a buddy, its access key focuses the buddy.
    QLabel *addLabel(const QString &name, const QString &caption, QPoint twips, QWidget *buddy = nullptr);
    QLineEdit *addLineEdit(const QString &name, QRect twips);
    QGroupBox *addFrame(const QString &name, const QString &caption, QRect twips);
    QCheckBox *addCheckBox(QGroupBox *frame, const QString &name, const QString &caption, QRect twips);
    QPushButton *addButton(const QString &name, const QString &caption, QRect twips);
    void setTabOrderChain(const QList<QWidget *> &widgets);
    // The 正規表現 box in the frame, and the line below the controls that tells what is
    // wrong with the pattern in search (checked as it is typed) or why a search stopped.
    QCheckBox *addPatternControls(QGroupBox *frame, const QString &boxName, QRect boxTwips, QLineEdit *search,
                                  const QString &labelName, QRect labelTwips);
    bool usesPattern() const;
    // The pattern compiled under mode, or nullptr after its error was shown.
    std::unique_ptr<RegexSearch> compiledPattern(const QString &pattern, CompareMode mode);
    // A message on the pattern's line; "" clears it.
    void showPatternMessage(const QString &message);

    // The find-next steps: from the top when fromTop is checked, else after the
    // selection; select the occurrence or tell endMessage; uncheck fromTop; focus the text.
    void findNext(const QString &search, QCheckBox *fromTop, const QCheckBox *exact, const QString &endMessage);
    // Looks from the 1-based position start on; selects the occurrence or tells endMessage.
    // A pattern's empty match at start counts only with emptyAtStart. False when a pattern
    // could not be searched: its line says why, and the press goes no further.
    bool findAndSelect(TextControl &text, qsizetype start, const QString &search, CompareMode mode,
                       const QString &endMessage, bool emptyAtStart = true);
    static void focusText(TextControl &text);
    static QRect selectionArea(const TextControl &text);
    static CompareMode modeOf(const QCheckBox *exact);
    MessageBoxService &messages() const { return m_messages; }
    // Runs once, right after the dialog first appears.
    virtual void firstShown() {}

    void keyPressEvent(QKeyEvent *event) override;

private:
    // The occurrence at or after start, or nothing found; std::nullopt when a pattern
    // could not be searched (the reason is shown).
    std::optional<FindMatch> occurrence(const QString &text, qsizetype start, const QString &search,
                                        CompareMode mode, bool emptyAtStart);
    void checkPattern();
    void fitPatternMessage();
    QRect pixels(QRect twips) const;
    int pixels(int twips) const;

    DocumentWorkspace &m_workspace;
    MessageBoxService &m_messages;
    TextFinder m_finder;
    QCheckBox *m_pattern = nullptr;
    QLineEdit *m_patternSearch = nullptr;
    QLabel *m_patternMessage = nullptr;
    QSize m_designSize;
    int m_patternMessageHeight = 0;
    bool m_shown = false;
};
