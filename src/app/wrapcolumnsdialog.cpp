/*
 * Builds a fixed-size dialog with one number field and hands the number out through the chosen
 * signal when OK is clicked; Cancel closes it without emitting.
 */
#include "app/wrapcolumnsdialog.h"

#include "aids/dialogframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

WrapColumnsDialog::WrapColumnsDialog(int columns, QWidget *owner) : QDialog(owner), m_columns(new QSpinBox(this))
{
    setObjectName(QStringLiteral("frmWrapColumns"));
    setWindowTitle(QStringLiteral("折り返し桁数"));
    // Closing destroys the dialog, so whoever holds it needs a pointer that notices, such as
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    DialogFrame::makeFixed(*this, DialogFrame::CloseBox::Shown);
    m_columns->setObjectName(QStringLiteral("txtColumns"));
    // Set before the value: a spin box starts with the range 0 to 99, which would cut 120 down to
    // 99. A width outside kFewest to kMost is moved to the nearer end.
    m_columns->setRange(kFewest, kMost);
    m_columns->setValue(columns > 0 ? columns : 80);
    m_columns->setSuffix(QStringLiteral(" 桁"));
    auto *label = new QLabel(QStringLiteral("半角の桁数(&N)："), this);
    label->setBuddy(m_columns);
    QPushButton *ok = DialogFrame::button(QStringLiteral("OK"), QStringLiteral("cmdOK"), this);
    QPushButton *cancel = DialogFrame::button(QStringLiteral("キャンセル"), QStringLiteral("cmdCancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Takes in typed text that is not yet committed, so that value() below gives what was
        // typed.
        m_columns->interpretText();
        Q_EMIT chosen(m_columns->value());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_columns);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
}
