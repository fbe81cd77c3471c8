#pragma once

#include <QDialog>

class DocumentWorkspace;
class QListWidget;

// The face-mark picker: "貼り付け" or a double-click inserts the chosen mark at the caret
// of the document active at that moment. Modeless; it stays open and keeps its choice
// until "閉じる", and deletes itself when closed.
class Form8 : public QDialog
{
    Q_OBJECT
public:
    Form8(DocumentWorkspace &workspace, QWidget *owner);

    // The text of the selected row, or empty when none is selected.
    QString listText() const;

private:
    void layOut();
    void insertMark();

    DocumentWorkspace &m_workspace;
    QListWidget *m_list;
};
