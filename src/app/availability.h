#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;
class Toolbar;
class MenuBuilder;

// The document-command set and the opening rules of the Edit menu and the popup.
class Availability
{
public:
    // What the opening rules read of the active document and the clipboard.
    struct Snapshot
    {
        bool hasSelection = false;
        bool clipboardHasText = false;
        bool canUndo = false;
        bool canRedo = false;
    };

    Availability(MenuBuilder &menus, Toolbar &toolbar) : m_menus(menus), m_toolbar(toolbar) {}

    void documentLoaded();
    void lastDocumentClosing();
    void closeCancelled();

    void applyEditMenuRule(const Snapshot &state);
    void applyPopupRule(const Snapshot &state);
    // Run as a menu holding the reopen items opens: a document without a file has none.
    void applyReopenRule(bool documentHasFile);

    // Whether every menu that holds the action is enabled, so that its shortcut may act.
    static bool reachable(const QAction *action);

private:
    void setDocumentSet(bool enabled, const QList<int> &toolbarEntries);
    void setEnabled(const QString &name, bool enabled);

    MenuBuilder &m_menus;
    Toolbar &m_toolbar;
};
