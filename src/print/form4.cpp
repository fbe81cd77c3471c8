/*
 * Lays out the print progress window and turns its closing into a signal. The cancel button, the
 * close box and finish() all end in closeEvent, where m_finished alone decides whether
 * cancelRequested goes out.
 */
#include "print/form4.h"

#include "platform/screenplacement.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Form4::Form4(QWidget *frame)
    : QWidget(frame, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint),
      m_label(new QLabel(QStringLiteral("現在印刷しています・・・。"), this)),
      m_progress(new QLineEdit(this)),
      m_cancel(new QPushButton(QStringLiteral("キャンセル"), this))
{
    setObjectName(QStringLiteral("Form4"));
    // The window deletes itself, so whoever keeps a pointer to it needs a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("印刷状況"));
    setFixedSize(Twips::toPixels(5295, 1545, this));
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(Twips::toPixels(120, 120, 3375, 255, this));
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setGeometry(Twips::toPixels(0, 600, 5175, 270, this));
    m_progress->setReadOnly(true);
    // Read-only text would otherwise show the text cursor, as if it could be edited.
    m_progress->setCursor(Qt::ArrowCursor);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setGeometry(Twips::toPixels(1920, 1080, 1455, 375, this));
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
}

void Form4::finish()
{
    // Must be set before close(), which runs closeEvent before it returns.
    m_finished = true;
    close();
}

void Form4::closeEvent(QCloseEvent *event)
{
    if (!m_finished)
        Q_EMIT cancelRequested();
    QWidget::closeEvent(event);
}

void Form4::showEvent(QShowEvent *event)
{
    // Runs at each show, so a window moved and hidden comes back centred.
    centreOnScreen(*this);
    QWidget::showEvent(event);
}
