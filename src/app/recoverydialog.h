#pragma once

#include "recovery/recoverysession.h"

#include <QDialog>
#include <QList>
#include <functional>

class MessageBoxService;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Lists the documents left by an editor that ended without saving them. 復元 opens the
// checked ones, 破棄 deletes them once the user confirms, 後で keeps every file left for
// the next start. The dialog stays while documents remain in its list. Modal; it deletes
// itself when closed.
class RecoveryDialog : public QDialog
{
    Q_OBJECT
public:
    struct Actions
    {
        // Opens the document of an intact file.
        std::function<void(const RecoveredFile &)> restore;
        std::function<void(const RecoveredFile &)> discard;
    };

    RecoveryDialog(const QList<RecoveredFile> &files, Actions actions, MessageBoxService &messages,
                   QWidget *owner);

private:
    void addList(const QList<RecoveredFile> &files);
    void addButtons();
    void restoreChecked();
    void discardChecked();
    QList<QTreeWidgetItem *> checkedItems() const;
    void removeItem(QTreeWidgetItem *item);

    QList<RecoveredFile> m_files; // by the index stored in each item
    Actions m_actions;
    MessageBoxService &m_messages;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_discard = nullptr;
};
