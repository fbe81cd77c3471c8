/*
 * Hosts document windows in a shown main window and answers the calls a document makes to its
 * frame. A new document is added, shown and then activated, so the active-document lookup finds
 * it.
 */
#include "testworkspace.h"

#include <QMdiSubWindow>

TestWorkspace::TestWorkspace() : m_area(new QMdiArea)
{
    m_window.setCentralWidget(m_area);
    m_window.resize(800, 600);
    m_window.show();
}

TestWorkspace::~TestWorkspace()
{
    // Cleared first, so that no test callback, whose captured locals may be gone, runs while the
    // documents close.
    onCloseRequested = nullptr;
    closeAll();
}

Form1 *TestWorkspace::activeDocument() const
{
    return qobject_cast<Form1 *>(m_area->currentSubWindow());
}

Form1 *TestWorkspace::createDocument(const QString &caption)
{
    auto *document = new Form1(*this);
    document->setCaption(caption);
    m_area->addSubWindow(document);
    document->show();
    m_area->setActiveSubWindow(document);
    return document;
}

bool TestWorkspace::closeRequested(Form1 &document)
{
    return onCloseRequested ? onCloseRequested(document) : true;
}

Form1 *TestWorkspace::openDocument(const QString &text)
{
    Form1 *document = createDocument(Form1::untitledCaption(0));
    if (!text.isEmpty()) {
        document->Text1()->setText(text);
        // Undoes any mark the setText above left, so the document starts unchanged.
        document->setIsChanged(false);
    }
    return document;
}

void TestWorkspace::closeAll()
{
    // A copy of the list, since each delete takes a window out of the area.
    const auto windows = m_area->subWindowList();
    for (QMdiSubWindow *window : windows)
        delete window;
}
