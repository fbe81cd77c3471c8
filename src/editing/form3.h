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

    QLineEdit *m_search;
    QLineEdit *m_replacement;
    QCheckBox *m_exact;
    QCheckBox *m_fromTop;
};
