/*
 * Keeps the recent paths in the settings store, newest first, under the keys File1, File2 and so
 * on up to Count. Nothing is cached here: add and remove read the list, and write it back only if
 * it changed.
 */
#include "document/recentfiles.h"

#include "platform/settingsstore.h"

namespace {
const QString kApplication = QStringLiteral("Mizuhane");
const QString kSection = QStringLiteral("RecentFiles");

QString keyOf(int number)
{
    return QStringLiteral("File%1").arg(number);
}
} // namespace

QStringList RecentFiles::paths() const
{
    QStringList paths;
    for (int number = 1; number <= Count; ++number) {
        const QString path = m_store.read(kApplication, kSection, keyOf(number), QString());
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

void RecentFiles::add(const QString &path)
{
    QStringList list = paths();
    if (!list.isEmpty() && list.first() == path)
        return; // nothing to write
    list.removeAll(path);
    list.prepend(path);
    write(list.mid(0, Count));
}

void RecentFiles::remove(const QString &path)
{
    QStringList list = paths();
    if (list.removeAll(path) > 0)
        write(list);
}

void RecentFiles::write(const QStringList &paths)
{
    SettingsValues values;
    // Goes through all Count keys: those past the list's end get an empty string, which paths
    // skips, so a shortened list leaves no old entry behind.
    for (int number = 1; number <= Count; ++number)
        values.append({keyOf(number), number <= paths.size() ? paths[number - 1] : QString()});
    m_store.write(kApplication, kSection, values);
}

QString RecentFiles::menuCaption(int number, const QString &path)
{
    // A menu takes a single & as the mark of the access key and && as a plain &.
    return accessNumber(number) + u' ' + QString(path).replace(u'&', QStringLiteral("&&"));
}

QString RecentFiles::accessNumber(int number)
{
    QString digits = QString::number(number);
    // The mark goes before the last digit: 3 gives &3, 10 gives 1&0.
    digits.insert(digits.size() - 1, u'&');
    return digits;
}
