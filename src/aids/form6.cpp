#include "aids/form6.h"

#include "aids/dialogframe.h"
#include "aids/phrasebook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// "短文１：" … "短文１０：", in full-width digits.
QString rowLabel(int slot)
{
    QString digits = QString::number(slot);
    for (QChar &digit : digits)
        digit = QChar(digit.unicode() - u'0' + u'０');
    return QStringLiteral("短文") + digits + QStringLiteral("：");
}
} // namespace

Form6::Form6(PhraseBook &book, QWidget *owner) : QDialog(owner), m_book(book)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("短文登録（文字数制限なし）"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto *grid = new QGridLayout(this);
    addRows(*grid);
    addButtons(*grid);
    DialogFrame::makeFixed(*this, DialogFrame::CloseBox::Hidden);
    DialogFrame::centreOnScreen(*this);
}

void Form6::addRows(QGridLayout &grid)
{
    for (int slot = 1; slot <= PhraseBook::SlotCount; ++slot) {
        QLineEdit *box = DialogFrame::textBox(QStringLiteral("Text%1").arg(slot), 64, this);
        box->setText(m_book.phrase(slot));
        box->setCursorPosition(0);
        auto *label = new QLabel(rowLabel(slot), this);
        label->setBuddy(box);
        grid.addWidget(label, slot - 1, 0);
        grid.addWidget(box, slot - 1, 1);
        m_boxes.append(box);
    }
}

void Form6::addButtons(QGridLayout &grid)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *registerButton = DialogFrame::button(QStringLiteral("登録"), QStringLiteral("Command2"), this);
    QPushButton *cancelButton = DialogFrame::button(QStringLiteral("キャンセル"), QStringLiteral("Command1"), this);
    row->addWidget(registerButton);
    row->addWidget(cancelButton);
    grid.addLayout(row, PhraseBook::SlotCount, 0, 1, 2);
    connect(registerButton, &QPushButton::clicked, this, &Form6::registerPhrases);
    connect(cancelButton, &QPushButton::clicked, this, &Form6::close);
}

void Form6::registerPhrases()
{
    QStringList phrases;
    for (const QLineEdit *box : std::as_const(m_boxes))
        phrases.append(box->text());
    m_book.setPhrases(phrases);
    close();
}
