#pragma once

#include "app/menutree.h"

#include <QHash>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Builds menus from their rows and keeps every action by objectName.
class MenuBuilder
{
public:
    // Called with the command of an item when its action is triggered.
    using Trigger = std::function<void(QAction *action, const QString &command)>;

    explicit MenuBuilder(Trigger trigger) : m_trigger(std::move(trigger)) {}

    void fill(QMenuBar *bar, const QList<MenuNode> &menus);
    QMenu *createMenu(const MenuNode &node, QWidget *parent);

    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *menu(const QString &name) const { return m_menus.value(name); }

private:
    void addChildren(QMenu *menu, const QList<MenuNode> &children);

    Trigger m_trigger;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
};
