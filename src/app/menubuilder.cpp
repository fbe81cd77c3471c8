/*
 * Turns MenuNode trees into QMenus, recursing through submenus, and files the actions and menus
 * under their node names for later lookup. Triggered items all report to the one m_trigger
 * callback with their command.
 */
#include "app/menubuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void MenuBuilder::fill(QMenuBar *bar, const QList<MenuNode> &menus)
{
    for (const MenuNode &node : menus)
        bar->addMenu(createMenu(node, bar));
}

// The plain node name goes to the menu's action, the name plus "Menu" to the menu itself. All
// trees built here share the two maps, and a repeated name would replace the earlier entry.
QMenu *MenuBuilder::createMenu(const MenuNode &node, QWidget *parent)
{
    auto *menu = new QMenu(node.caption, parent);
    menu->setObjectName(node.name + QStringLiteral("Menu"));
    menu->menuAction()->setObjectName(node.name);
    menu->menuAction()->setData(QString());
    m_menus.insert(node.name, menu);
    m_actions.insert(node.name, menu->menuAction());
    addChildren(menu, node.children);
    return menu;
}

void MenuBuilder::addChildren(QMenu *menu, const QList<MenuNode> &children)
{
    for (const MenuNode &child : children) {
        switch (child.kind) {
        case MenuNode::Kind::Separator: {
            QAction *separator = menu->addSeparator();
            separator->setObjectName(child.name);
            break;
        }
        case MenuNode::Kind::Submenu:
            menu->addMenu(createMenu(child, menu));
            break;
        case MenuNode::Kind::Item: {
            QAction *action = menu->addAction(child.caption);
            action->setObjectName(child.name);
            action->setShortcut(child.shortcut);
            action->setData(child.command);
            // A copy, as the lambda outlives the node. It also holds this, so the builder must
            // stay in place as long as its actions.
            const QString command = child.command;
            QObject::connect(action, &QAction::triggered, action,
                             [this, action, command] { m_trigger(action, command); });
            m_actions.insert(child.name, action);
            break;
        }
        }
    }
}
