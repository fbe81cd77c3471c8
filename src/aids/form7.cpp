#include "aids/form7.h"

#include "aids/dialogframe.h"
#include "aids/readmeblock.h"
#include "document/documenthost.h"
#include "document/form1.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

Form7::Form7(DocumentWorkspace &workspace, QWidget *owner) : QDialog(owner), m_workspace(workspace)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("簡易式README作成ウィザード"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto *form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The style's spacing leaves ソフト名称 and バージョン touching their fields.
    form->setHorizontalSpacing(std::max(form->horizontalSpacing(), fontMetrics().horizontalAdvance(u'あ')));
    addRows(*form);
    addButtons(*form);
    DialogFrame::makeFixed(*this, DialogFrame::CloseBox::Hidden);
    DialogFrame::centreOnScreen(*this);
}

void Form7::addRows(QFormLayout &form)
{
    m_name = addText(form, QStringLiteral("ソフト名称"), 1);
    m_registeredAs = addText(form, QStringLiteral("登録名称"), 2);
    m_version = addText(form, QStringLiteral("バージョン"), 3);
    m_kind = addList(form, QStringLiteral("ソフト種別"), readmeKinds(), 1);
    m_reprinting = addText(form, QStringLiteral("転載条件"), 4);
    m_system = addList(form, QStringLiteral("動作環境"), readmeSystems(), 2);
    m_processor = addList(form, QString(), readmeProcessors(), 3);
    m_memory = addList(form, QString(), readmeMemories(), 4);
    // The two rows have no label of their own; a screen reader still names them.
    m_processor->setAccessibleName(QStringLiteral("動作環境（CPU）"));
    m_memory->setAccessibleName(QStringLiteral("動作環境（メモリ）"));
    // The memory row takes typed text too; what is typed does not become a row.
    m_memory->setEditable(true);
    m_memory->setInsertPolicy(QComboBox::NoInsert);
    m_memory->setCompleter(nullptr); // a completion would turn a typed "メモリ1" into a row
    m_memory->lineEdit()->setAccessibleName(m_memory->accessibleName()); // a screen reader lands in the field

    m_notes = addText(form, QStringLiteral("その他："), 5);
    m_copyright = addText(form, QStringLiteral("著作権"), 6);
}

QLineEdit *Form7::addText(QFormLayout &form, const QString &label, int number)
{
    QLineEdit *box = DialogFrame::textBox(QStringLiteral("Text%1").arg(number), 48, this);
    form.addRow(label, box);
    return box;
}

// A list with no row chosen; its rows are shown in the order given.
QComboBox *Form7::addList(QFormLayout &form, const QString &label, const QStringList &rows, int number)
{
    auto *list = new QComboBox(this);
    list->setObjectName(QStringLiteral("Combo%1").arg(number));
    list->addItems(rows);
    list->setMaxVisibleItems(rows.size());
    list->setCurrentIndex(-1);
    form.addRow(label, list);
    return list;
}

void Form7::addButtons(QFormLayout &form)
{
    QPushButton *create = DialogFrame::button(QStringLiteral("作成"), QStringLiteral("Command1"), this);
    QPushButton *cancel = DialogFrame::button(QStringLiteral("キャンセル"), QStringLiteral("Command2"), this);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(create);
    row->addWidget(cancel);
    form.addRow(row);
    connect(create, &QPushButton::clicked, this, &Form7::create);
    connect(cancel, &QPushButton::clicked, this, &Form7::close);
}

ReadmeFields Form7::fields() const
{
    return {m_name->text(),    m_registeredAs->text(), m_version->text(),   m_kind->currentText(),
            m_reprinting->text(), m_system->currentText(), m_processor->currentText(),
            m_memory->currentText(), m_notes->text(), m_copyright->text()};
}

// Piece by piece, each at the caret the one before left, into the document active then;
// one undo takes the whole block back.
void Form7::create()
{
    const QStringList pieces = readmePieces(fields());
    Form1 *document = m_workspace.activeDocument();
    if (document)
        document->Text1()->beginEditBlock();
    for (const QString &piece : pieces)
        insertAtCaret(m_workspace, piece);
    if (document)
        document->Text1()->endEditBlock();
    close();
}
