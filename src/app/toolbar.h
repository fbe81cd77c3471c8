#pragma once

#include "app/menutree.h"
#include "app/toolbarbackground.h"

#include <QList>
#include <QToolBar>

// Toolbar1: its entries in order, reachable by their 1-based index as the
// availability steps address them. A click reports the clicked button's key.
class Toolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);
    ~Toolbar() override;

    QAction *entry(int index) const { return m_entries.value(index - 1); }
    void setEntryEnabled(int index, bool enabled);
    QAction *button(const QString &key) const;

Q_SIGNALS:
    void buttonClicked(const QString &key);

private:
    QAction *addEntry(const ToolbarEntry &entry);
    ToolbarBackgroundStyle m_background;
    QList<QAction *> m_entries;
};
