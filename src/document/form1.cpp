#include "document/form1.h"

#include "document/documenthost.h"
#include "platform/filenames.h"

#include <QCloseEvent>

namespace {
const QString kUntitledPrefix = QStringLiteral("無題");
}

Form1::Form1(DocumentHost &host, QWidget *parent)
    : QMdiSubWindow(parent), m_host(host), m_text(new TextControl(this))
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCaption(untitledCaption(0));
    setWidget(m_text);
    connect(m_text, &TextControl::Change, this, [this] { setIsChanged(true); });
}

void Form1::setIsChanged(bool changed)
{
    if (changed == m_changed)
        return;
    m_changed = changed;
    Q_EMIT isChangedChanged(changed);
}

void Form1::setCaption(const QString &caption)
{
    m_caption = caption;
    setWindowTitle(FileNames::displayed(caption));
    m_text->setAccessibleName(windowTitle()); // a screen reader names the text by its document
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
