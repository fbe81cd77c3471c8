/*
 * Shows the face marks in a modeless list and inserts the selected one at the caret. The paste
 * button and a double click both lead to insertMark(), which asks listText() for the selection.
 * The dialog stays open afterwards, so several marks can be inserted in a row.
 */
#include "aids/form8.h"

#include "aids/dialogframe.h"
#include "aids/facemarks.h"
#include "document/documenthost.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Form8::Form8(DocumentWorkspace &workspace, QWidget *owner) : QDialog(owner), m_workspace(workspace)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("顔文字の挿入"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(QStringLiteral("顔文字"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->addItems(faceMarks());
    // Needs the rows in place, as the height of row 0 is the measure: with 18 pixel rows and a 1
    // pixel frame, 12 rows take 218.
    m_list->setMinimumHeight(m_list->sizeHintForRow(0) * 12 + 2 * m_list->frameWidth());
    layOut();
    DialogFrame::makeFixed(*this, DialogFrame::CloseBox::Hidden);
    DialogFrame::centreOnScreen(*this);
}

// The list across the top, the two buttons side by side below it.
void Form8::layOut()
{
    QPushButton *paste = DialogFrame::button(QStringLiteral("貼り付け"), QStringLiteral("Command1"), this);
    QPushButton *close = DialogFrame::button(QStringLiteral("閉じる"), QStringLiteral("Command2"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(paste);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    connect(paste, &QPushButton::clicked, this, &Form8::insertMark);
    // The double-clicked item is not passed on; the click has already selected it.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Form8::insertMark);
    connect(close, &QPushButton::clicked, this, &Form8::close);
}

QString Form8::listText() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // With nothing selected the result is an empty string, which insertMark() hands on unchecked.
    return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

void Form8::insertMark()
{
    insertAtCaret(m_workspace, listText());
}
