#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// One row of a menu: an item that runs a command, a submenu, or a separator.
struct MenuNode
{
    enum class Kind { Item, Submenu, Separator };
    Kind kind = Kind::Item;
    QString name;     // objectName of the action (a separator's may be empty)
    QString caption;  // with "&" before the access key
    QString command;  // the command an item runs
    QKeySequence shortcut;
    QList<MenuNode> children;
};

// One entry of the toolbar, left to right.
struct ToolbarEntry
{
    enum class Kind { Button, Separator, Gap };
    Kind kind;
    QString key;
    QString tooltip;
};

namespace MenuTree {
QList<MenuNode> menuBar();
MenuNode popup();
// What a click on the encoding panel offers: reopening and saving in an encoding.
MenuNode encodingPanel();
QList<ToolbarEntry> toolbar();
// Toolbar dispatch: keys in the order they are compared, each with the command it runs.
QList<std::pair<QString, QString>> toolbarCommands();
// The command run by the Click of each phrase item, T1..T10 and MT1..MT10 alike.
QString phraseCommand(int slot);
int phraseSlot(const QString &command); // 0 when the command is no phrase command
// The item, and the command, that reopens the numberth of the recent files (1 to 10).
QString recentFileCommand(int number);
// The widths lines can be wrapped at, in half-width columns, and the command that wraps
// them there (0: at the window's width).
QList<int> wrapColumnChoices();
QString wrapColumnsCommand(int columns);
}
