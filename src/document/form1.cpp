#include "document/form1.h"

#include "document/documenthost.h"

#include <QCloseEvent>

namespace {
const QString kUntitledPrefix = QStringLiteral("無題");
}

Form1::Form1(DocumentHost &host, QWidget *parent)
    : QMdiSubWindow(parent), m_host(host), m_text(new TextControl(m_document, this))
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCaption(untitledCaption(0));
    setWidget(m_text);
    connect(&m_document, &TextDocument::changedChanged, this, &Form1::isChangedChanged);
}

void Form1::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    m_text->setAccessibleName(caption); // a screen reader names the text by its document
}

QString Form1::untitledCaption(qint64 number)
{
    return kUntitledPrefix + QString::number(number);
}

bool Form1::isUntitled() const
{
    return caption().left(2) == kUntitledPrefix;
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (!m_host.closeRequested(*this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
