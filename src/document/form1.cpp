/*
 * Builds the window of one open document and asks its host before it closes. The text control
 * works on the TextDocument the window holds, and turns of that document's changed state go out as
 * isChangedChanged.
 */
#include "document/form1.h"

#include "document/documenthost.h"
#include "document/filechangedbar.h"
#include "platform/filenames.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {
const QString kUntitledPrefix = QStringLiteral("無題");
}

Form1::Form1(DocumentHost &host, QWidget *parent)
    : QMdiSubWindow(parent), m_host(host), m_text(new TextControl(m_document, this)), m_fileChangedBar(new FileChangedBar(this))
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCaption(untitledCaption(0));
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_fileChangedBar);
    layout->addWidget(m_text, 1);
    client->setFocusProxy(m_text);
    setWidget(client);
    connect(&m_document, &TextDocument::changedChanged, this, &Form1::isChangedChanged);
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
    // The prefix is two characters long, hence left(2): 無題3 matches, a path that starts with /
    // does not.
    return caption().left(2) == kUntitledPrefix;
}

void Form1::closeEvent(QCloseEvent *event)
{
    // An ignored event leaves the window open; an accepted one also deletes it, through
    // WA_DeleteOnClose.
    if (!m_host.closeRequested(*this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
