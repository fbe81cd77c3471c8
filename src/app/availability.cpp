/*
 * Switches menu actions and toolbar entries on and off as documents come and go and as menus open.
 * The document events set a whole group through setDocumentSet, while the apply rules set single
 * items from state the caller passes in. Menu items are found by name, toolbar entries by index.
 */
#include "app/availability.h"

#include "app/menubuilder.h"
#include "app/toolbar.h"

#include <QAction>
#include <QMenu>

namespace {
const QStringList kDocumentMenuItems{
    QStringLiteral("Edit"),         QStringLiteral("mnuFileSave"),  QStringLiteral("mnuFileSaveAs"),
    QStringLiteral("FileMizuhane"), QStringLiteral("FileUnload"),   QStringLiteral("mnuPageStyle"),
    QStringLiteral("mnuFilePreview"), QStringLiteral("mnuFilePrint"), QStringLiteral("editor"),
    QStringLiteral("Tanbun"),       QStringLiteral("Window"),       QStringLiteral("mnuFileReopen"),
    QStringLiteral("mnuFileSaveIn"),
};
const QList<int> kLoadedEntries{4, 6, 7, 8, 9, 10, 12, 14, 15, 16, 17, 18, 19, 20, 21};
// Holds kLoadedEntries plus 13, the redo entry; another document entry has to be added to both
// lists.
const QList<int> kAllDocumentEntries{4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
constexpr int kRedoEntry = 13;
}

void Availability::setEnabled(const QString &name, bool enabled)
{
    // A name the menus do not know is skipped.
    if (QAction *action = m_menus.action(name))
        action->setEnabled(enabled);
}

void Availability::setDocumentSet(bool enabled, const QList<int> &toolbarEntries)
{
    for (const QString &name : kDocumentMenuItems)
        setEnabled(name, enabled);
    for (int index : toolbarEntries)
        m_toolbar.setEntryEnabled(index, enabled);
}

void Availability::documentLoaded()
{
    setDocumentSet(true, kLoadedEntries);
    // kLoadedEntries leaves redo out, so without this line the entry would keep the state an
    // earlier document left.
    m_toolbar.setEntryEnabled(kRedoEntry, false);
    setEnabled(QStringLiteral("EditUndo"), true);
}

void Availability::lastDocumentClosing()
{
    setDocumentSet(false, kAllDocumentEntries);
}

void Availability::closeCancelled()
{
    setDocumentSet(true, kAllDocumentEntries);
}

void Availability::applyEditMenuRule(const Snapshot &state)
{
    for (const char *name : {"Editcut", "EditCopy", "EditDelete"})
        setEnabled(QLatin1String(name), state.hasSelection);
    setEnabled(QStringLiteral("EditPaste"), state.clipboardHasText);
    setEnabled(QStringLiteral("EditUndo"), state.canUndo);
    setEnabled(QStringLiteral("EditRedo"), state.canRedo);
}

void Availability::applyPopupRule(const Snapshot &state)
{
    for (const char *name : {"H", "i", "Delete"})
        setEnabled(QLatin1String(name), state.hasSelection);
    setEnabled(QStringLiteral("j"), state.clipboardHasText);
    setEnabled(QStringLiteral("G"), state.canRedo);
}

void Availability::applyReopenRule(bool documentHasFile)
{
    for (const char *name : {"mnuFileReopen", "ReopenFile", "PanelReopen"})
        setEnabled(QLatin1String(name), documentHasFile);
}

// Climbs from the action to each menu holding it and on to that menu's own action. An enabled item
// in a disabled submenu gives false, and one disabled menu is enough even if another holder is
// enabled. Holders that are not menus, such as a menu bar, are passed over.
bool Availability::reachable(const QAction *action)
{
    if (!action->isEnabled())
        return false;
    const QList<QObject *> holders = action->associatedObjects();
    for (QObject *holder : holders) {
        if (const auto *menu = qobject_cast<const QMenu *>(holder)) {
            if (!reachable(menu->menuAction()))
                return false;
        }
    }
    return true;
}
