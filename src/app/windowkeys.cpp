/*
 * Binds the frame's window keys to short actions on its document area and menus. The constructor
 * makes one shortcut per key, owned by the frame and calling a method of this object. The close
 * key goes another way: giveCloseKey puts it on an item of one document's system menu, so it has
 * to be called for each document that should have it.
 */
#include "app/windowkeys.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

WindowKeys::WindowKeys(QMainWindow &frame, QMdiArea &area) : QObject(&frame), m_frame(frame), m_area(area)
{
    add(Qt::CTRL | Qt::Key_F6, &WindowKeys::nextDocument);
    add(Qt::CTRL | Qt::SHIFT | Qt::Key_F6, &WindowKeys::previousDocument);
    add(QKeyCombination(Qt::Key_F10), &WindowKeys::openMenuBar);
    add(Qt::ALT | Qt::Key_Minus, &WindowKeys::openSystemMenu);
}

void WindowKeys::add(QKeyCombination key, void (WindowKeys::*run)())
{
    auto *shortcut = new QShortcut(QKeySequence(key), &m_frame);
    connect(shortcut, &QShortcut::activated, this, run);
}

void WindowKeys::giveCloseKey(QMdiSubWindow &document)
{
    // Looked up under Qt's own context and source text, so that the comparison below also finds
    // the item in a translated menu.
    const QString close = QCoreApplication::translate("QMdiSubWindow", "&Close");
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
    const auto items = document.systemMenu()->actions();
    for (QAction *item : items) {
        // First, so that the menu shows it beside 閉じる, as Windows-style frames do; the
        // platform's own key (Ctrl+W under X11) goes on working.
        if (item->text() == close) {
            QList<QKeySequence> keys = item->shortcuts();
            // Removed before it is put in front, so a second call adds no duplicate: Ctrl+W,
            // Ctrl+F4 becomes Ctrl+F4, Ctrl+W.
            keys.removeAll(closeKey);
            keys.prepend(closeKey);
            item->setShortcuts(keys);
        }
    }
}

void WindowKeys::nextDocument()
{
    m_area.activateNextSubWindow();
}

void WindowKeys::previousDocument()
{
    m_area.activatePreviousSubWindow();
}

void WindowKeys::openMenuBar()
{
    const QList<QAction *> menus = m_frame.menuBar()->actions();
    if (!menus.isEmpty())
        m_frame.menuBar()->setActiveAction(menus.first());
}

void WindowKeys::openSystemMenu()
{
    // Null when there is no current document; the key then does nothing.
    if (QMdiSubWindow *document = m_area.currentSubWindow())
        document->showSystemMenu();
}
