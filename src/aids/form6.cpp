/*
 * Lets the user edit the phrases of a PhraseBook, one box per slot. The boxes are filled from the
 * book when the dialog is built, and edits stay in them until registerPhrases() hands all the
 * texts back together. Closing by the cancel button drops the edits.
 */
#include "aids/form6.h"

#include "aids/dialogframe.h"
#include "aids/phrasebook.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {
// "短文１：" … "短文１０：", in full-width digits.
QString rowLabel(int slot)
{
    QString digits = QString::number(slot);
    // Shifts each ASCII digit by its distance from '0': for slot 10, '1' becomes '１' and '0'
    // becomes '０', giving "短文１０：".
    for (QChar &digit : digits)
        digit = QChar(digit.unicode() - u'0' + u'０');
    return QStringLiteral("短文") + digits + QStringLiteral("：");
}

// A phrase is one line: breaks pasted into its box become spaces, as the box shows them.
class OneLine final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // The pair goes first so that CR LF gives one space, not two: "a\r\nb" becomes "a b". The
        // text is changed through the reference and then accepted, so no input is refused.
        input.replace(QLatin1String("\r\n"), QLatin1String(" "));
        input.replace(QLatin1Char('\r'), QLatin1Char(' '));
        input.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return Acceptable;
    }
};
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
        box->setValidator(new OneLine(box));
        box->setText(m_book.phrase(slot));
        // setText() leaves the cursor at the end; moving it back shows the start of a long phrase.
        box->setCursorPosition(0);
        box->installEventFilter(this);
        auto *label = new QLabel(rowLabel(slot), this);
        label->setBuddy(box);
        grid.addWidget(label, slot - 1, 0);
        grid.addWidget(box, slot - 1, 1);
        // Appended in slot order, so index 0 holds slot 1; registerPhrases() relies on this.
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
    // Slot n sits in grid row n - 1, so row SlotCount is the first free one below the boxes.
    grid.addLayout(row, PhraseBook::SlotCount, 0, 1, 2);
    connect(registerButton, &QPushButton::clicked, this, &Form6::registerPhrases);
    connect(cancelButton, &QPushButton::clicked, this, &Form6::close);
}

// Whatever brings the focus to a box (opening, Tab, a label's access key) selects its
// text, so typing replaces "なし"; a click still places the caret where it lands.
bool Form6::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, as only a focus event has a reason. The event still goes
    // on to the box afterwards.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            box->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void Form6::registerPhrases()
{
    // Texts are collected before close(), which also deletes the dialog. An emptied box is passed
    // on as an empty string, keeping the later slots in position.
    QStringList phrases;
    for (const QLineEdit *box : std::as_const(m_boxes))
        phrases.append(box->text());
    m_book.registerPhrases(phrases);
    close();
}
