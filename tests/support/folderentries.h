#pragma once

#include <QDir>
#include <QStringList>

// Every name in a folder, hidden ones too: what a test checks was left behind.
inline QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
