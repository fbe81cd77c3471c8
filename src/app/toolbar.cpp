#include "app/toolbar.h"

#include "app/pngicon.h"
#include "app/toolbarbackground.h"

#include <QWidget>

namespace {
QIcon ownIcon(const ToolbarEntry &entry)
{
    return pngIcon({QStringLiteral(":/icons/toolbar/%1.png").arg(entry.key)});
}
}

Toolbar::Toolbar(QWidget *parent) : QToolBar(parent)
{
    Q_INIT_RESOURCE(icons); // its pictures, also where no start-up has made them known
    setObjectName(QStringLiteral("Toolbar1"));
    setWindowTitle(QStringLiteral("ツールバー"));
    setIconSize(QSize(16, 16));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The bar's own background only: its buttons keep the application's style.
    setStyle(&m_background);
    const QList<ToolbarEntry> entries = MenuTree::toolbar();
    for (const ToolbarEntry &entry : entries)
        m_entries.append(addEntry(entry));
    // The button that shows the entries a narrow frame has no room for comes first to a
    // screen reader.
    if (auto *more = findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("ツールバーのほかのボタン"));
}

Toolbar::~Toolbar()
{
    setStyle(nullptr); // before m_background goes
}

QAction *Toolbar::addEntry(const ToolbarEntry &entry)
{
    switch (entry.kind) {
    case ToolbarEntry::Kind::Separator:
        return addSeparator();
    case ToolbarEntry::Kind::Gap: {
        // A button in separator style: room for a button, nothing to click.
        auto *gap = new QWidget(this);
        gap->setFixedSize(iconSize() + QSize(8, 8));
        gap->setToolTip(entry.tooltip);
        gap->setAccessibleName(entry.tooltip);
        QAction *action = addWidget(gap);
        action->setObjectName(entry.key);
        action->setText(entry.tooltip);
        action->setToolTip(entry.tooltip);
        return action;
    }
    case ToolbarEntry::Kind::Button:
        break;
    }
    QAction *action = addAction(ownIcon(entry), entry.tooltip);
    action->setObjectName(entry.key);
    action->setToolTip(entry.tooltip);
    const QString key = entry.key;
    connect(action, &QAction::triggered, this, [this, key] { Q_EMIT buttonClicked(key); });
    return action;
}

void Toolbar::setEntryEnabled(int index, bool enabled)
{
    if (QAction *action = entry(index))
        action->setEnabled(enabled);
}

QAction *Toolbar::button(const QString &key) const
{
    for (QAction *action : m_entries) {
        if (action->objectName() == key)
            return action;
    }
    return nullptr;
}
