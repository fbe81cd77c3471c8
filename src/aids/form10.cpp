/*
 * Builds a modal dialog for putting together a diary entry and inserting it into the active
 * document. The constructor fills one four-column grid from top to bottom: two lists, the body
 * box, then the buttons. The widgets hold the input until create() reads them, has diaryEntry()
 * compose the text and passes it to insertAtCaret(). Cancelling leaves the workspace untouched.
 */
#include "aids/form10.h"

#include "aids/dialogframe.h"
#include "aids/diaryentry.h"
#include "document/documenthost.h"
#include "platform/clock.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QComboBox *selectionList(const QStringList &rows, const QString &objectName, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(objectName);
    list->setEditable(false);
    list->addItems(rows);
    list->setMaxVisibleItems(20);
    // Styles that drop a list as a menu (Fusion) ignore the count and fill the screen's
    // height with the 65 rows; a list view popup keeps to it.
    list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // Adding rows to an empty combo box selects the first one, so the selection is cleared
    // afterwards. Until a row is picked, currentText() is empty and create() passes it on that
    // way.
    list->setCurrentIndex(-1);
    return list;
}

QLabel *label(const QString &text, const QString &objectName, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setBuddy(buddy);
    return label;
}
} // namespace

Form10::Form10(DocumentWorkspace &workspace, Clock &clock, QFont bodyFont, QWidget *owner)
    : QDialog(owner), m_workspace(workspace), m_clock(clock)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("簡易日記作成"));
    setModal(true);
    // addBody() must run before addButtons(), which connects the clear button to m_body; the
    // widget pointers are unset until then. makeFixed() comes last because the layout decides the
    // size.
    auto *grid = new QGridLayout(this);
    addLists(*grid);
    addBody(*grid, bodyFont);
    addButtons(*grid);
    DialogFrame::makeFixed(*this, DialogFrame::CloseBox::Shown);
}

// "今日は：" and Combo1 span the row; "曜日：" and Combo2 take its right half below.
void Form10::addLists(QGridLayout &grid)
{
    m_today = selectionList(diaryTodayPhrases(), QStringLiteral("Combo1"), this);
    m_dayName = selectionList(diaryDayNames(), QStringLiteral("Combo2"), this);
    grid.addWidget(label(QStringLiteral("今日は："), QStringLiteral("Label1"), m_today, this), 0, 0);
    grid.addWidget(m_today, 0, 1, 1, 3);
    grid.addWidget(label(QStringLiteral("曜日："), QStringLiteral("Label2"), m_dayName, this), 1, 2);
    grid.addWidget(m_dayName, 1, 3);
    grid.setColumnStretch(1, 1);
    grid.setColumnStretch(3, 1);
}

void Form10::addBody(QGridLayout &grid, const QFont &font)
{
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("Text1"));
    m_body->setAccessibleName(QStringLiteral("内容"));
    m_body->setFont(font);
    m_body->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab and Shift+Tab lead on to the buttons; Ctrl+Tab types a tab.
    m_body->setTabChangesFocus(true);
    m_body->installEventFilter(this);
    const QFontMetrics metrics(font);
    // At least 56 widths of "x" by 12 lines: with an 8 pixel "x" and 16 pixel lines, 448 by 192
    // pixels.
    m_body->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('x')) * 56, metrics.lineSpacing() * 12);
    grid.addWidget(m_body, 2, 0, 1, 4);
}

void Form10::addButtons(QGridLayout &grid)
{
    QPushButton *create = DialogFrame::button(QStringLiteral("作成"), QStringLiteral("Command3"), this);
    QPushButton *clear = DialogFrame::button(QStringLiteral("内容のクリア"), QStringLiteral("Command2"), this);
    QPushButton *cancel = DialogFrame::button(QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("Command1"), this);
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : {create, clear, cancel})
        row->addWidget(button);
    grid.addLayout(row, 3, 0, 1, 4);
    connect(create, &QPushButton::clicked, this, &Form10::create);
    connect(clear, &QPushButton::clicked, m_body, &QPlainTextEdit::clear);
    connect(cancel, &QPushButton::clicked, this, &Form10::reject);
}

// Reads the raw text because toPlainText() would turn no-break spaces into ordinary ones. Both
// separators become LF first, so that one last pass makes each break CR LF: "a", a paragraph
// separator and "b" give "a\r\nb".
QString Form10::bodyText() const
{
    // The edit keeps paragraphs and Shift+Enter line separators; both are line breaks.
    QString text = m_body->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

bool Form10::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+Tab takes the normal path. Returning
        // true keeps the box from handling the key as well.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            m_body->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form10::create()
{
    // The clock is read on the button press, so a dialog left open past midnight gives the new
    // day.
    const QString entry = diaryEntry(m_clock.now(), m_dayName->currentText(), m_today->currentText(), bodyText());
    insertAtCaret(m_workspace, entry);
    accept();
}
