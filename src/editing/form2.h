#pragma once

#include "editing/findreplacedialog.h"

// The find dialog "文字列検索": its load step takes over the active document's
// selection as the search text and checks the from-the-beginning box.
class Form2 final : public FindReplaceDialog
{
    Q_OBJECT
public:
    Form2(DocumentWorkspace &workspace, MessageBoxService &messages, QWidget *owner);

private:
    void firstShown() override;
    void load();
    void placeCaretAtEnd();
    void findNextPressed();

    QLineEdit *m_search;
    QCheckBox *m_fromTop;
    QCheckBox *m_exact;
};
