#pragma once

#include "editing/findreplacedialog.h"

// The replace dialog "文字列の置換": find next, replace one occurrence, replace all.
class Form3 final : public FindReplaceDialog
{
    Q_OBJECT
public:
    Form3(DocumentWorkspace &workspace, MessageBoxService &messages, QWidget *owner);

private:
    void createControls();
    void load();
    void findNextPressed();
    void replacePressed();
    void replaceAllPressed();
    // Replaces the selection when it is one whole match of the pattern; false when the
    // pattern or the replacement has an error (shown).
    bool replacePatternSelection(TextControl &text, const QString &search, CompareMode mode);
    // Replace all with the pattern: the count, or std::nullopt after a problem was shown.
    std::optional<qint32> replacePatternMatches(QString &whole);

    QLineEdit *m_search;
    QLineEdit *m_replacement;
    QCheckBox *m_exact;
    QCheckBox *m_fromTop;
};
