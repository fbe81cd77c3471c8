#pragma once

#include <QDialog>

class DocumentWorkspace;
class QComboBox;
class QFormLayout;
class QLineEdit;
struct ReadmeFields;

// The README wizard: "作成" writes the ruled header block at the caret of the active
// document and closes. Modeless; it deletes itself when closed.
class Form7 : public QDialog
{
    Q_OBJECT
public:
    Form7(DocumentWorkspace &workspace, QWidget *owner);

    ReadmeFields fields() const;

private:
    void addRows(QFormLayout &form);
    QLineEdit *addText(QFormLayout &form, const QString &label, int number);
    QComboBox *addList(QFormLayout &form, const QString &label, const QStringList &rows, int number);
    void addButtons(QFormLayout &form);
    void create();

    DocumentWorkspace &m_workspace;
    QLineEdit *m_name, *m_registeredAs, *m_version, *m_reprinting, *m_notes, *m_copyright;
    QComboBox *m_kind, *m_system, *m_processor, *m_memory;
};
