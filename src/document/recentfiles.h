#pragma once

#include <QStringList>

class SettingsStore;

// The files last opened or saved, newest first, at most Count of them. They live in the
// settings store beside the registered phrases (section "RecentFiles", keys File1 to File10),
// read and written on each use, so the list survives a restart and two editors running at
// once share it.
class RecentFiles
{
public:
    static constexpr int Count = 10;

    explicit RecentFiles(SettingsStore &store) : m_store(store) {}

    QStringList paths() const;
    // Puts path at the top; an earlier entry for it goes, and the eleventh falls off.
    void add(const QString &path);
    void remove(const QString &path);

    // "&1 <path>" … "1&0 <path>": the number is the entry's access key; an "&" of the path
    // is doubled so that it shows.
    static QString menuCaption(int number, const QString &path);
    // "&1" … "&9", "1&0": the number with its last digit as the access key.
    static QString accessNumber(int number);

private:
    void write(const QStringList &paths);

    SettingsStore &m_store;
};
