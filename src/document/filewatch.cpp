#include "document/filewatch.h"

#include "document/documentfiles.h"
#include "document/filechangedbar.h"
#include "document/form1.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

FileChangedBar::Change changeOf(const FileStamp &known, const std::optional<FileStamp> &now)
{
    if (!now)
        return FileChangedBar::Change::Deleted;
    const bool sameFile = now->device == known.device && now->inode == known.inode;
    return sameFile ? FileChangedBar::Change::Changed : FileChangedBar::Change::Replaced;
}

} // namespace

FileWatch::FileWatch(DocumentFiles &files, QObject *parent) : QObject(parent), m_files(files)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatch::pathChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileWatch::folderChanged);
}

void FileWatch::track(Form1 &document, const QString &path)
{
    Watched *watched = entry(&document);
    if (!watched) {
        m_watched.push_back({&document, &document, path, std::nullopt});
        watched = &m_watched.back();
        Form1 *target = &document;
        FileChangedBar *bar = document.fileChangedBar();
        connect(bar, &FileChangedBar::reloadClicked, this, [this, target] { m_files.reload(*target); });
        connect(bar, &FileChangedBar::keepClicked, this, [this, target] { keep(target); });
        connect(&document, &QObject::destroyed, this, [this, target] { forget(target); });
    }
    watched->path = path;
    watched->told.reset();
    refreshWatches();
    check(*watched);
}

FileWatch::Watched *FileWatch::entry(const Form1 *document)
{
    const auto found = std::find_if(m_watched.begin(), m_watched.end(),
                                    [document](const Watched &watched) { return watched.key == document; });
    return found == m_watched.end() ? nullptr : &*found;
}

void FileWatch::pathChanged(const QString &path)
{
    for (Watched &watched : m_watched) {
        if (watched.document && watched.path == path)
            check(watched);
    }
    refreshWatches(); // a file replaced or deleted has lost its watch
}

void FileWatch::folderChanged(const QString &folder)
{
    for (Watched &watched : m_watched) {
        if (watched.document && folderOf(watched.path) == folder)
            check(watched);
    }
    refreshWatches(); // a file made again under the name is watched again
}

void FileWatch::check(Watched &watched)
{
    Form1 &document = *watched.document;
    const std::optional<FileStamp> &known = document.fileFormat().stamp;
    // A document restored from a recovery file has no stamp to compare with, until it is saved.
    if (!known)
        return;
    const std::optional<FileStamp> now = FileStamp::of(watched.path);
    if (now == known) {
        watched.told.reset();
        document.fileChangedBar()->hide();
        return;
    }
    if (watched.told && *watched.told == now)
        return;
    watched.told = now;
    // Its file gone, the text lives only in the document: closing it must ask to save, from
    // now on, not only once the bar is answered.
    if (!now)
        document.setIsChanged(true);
    document.fileChangedBar()->announce(watched.path, changeOf(*known, now));
}

void FileWatch::keep(Form1 *document)
{
    Watched *watched = entry(document);
    if (!watched || !watched->document)
        return;
    document->fileChangedBar()->hide();
}

void FileWatch::forget(const Form1 *document)
{
    // By address: a widget tells of its end before its guards are cleared, and a guard
    // read then would be a cast to a class the object no longer is.
    m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(),
                                   [document](const Watched &watched) { return watched.key == document; }),
                    m_watched.end());
    refreshWatches();
}

void FileWatch::refreshWatches()
{
    QSet<QString> wanted;
    for (const Watched &watched : m_watched) {
        if (watched.document.isNull())
            continue;
        wanted.insert(watched.path);
        wanted.insert(folderOf(watched.path));
    }
    QStringList unwanted = m_watcher.files() + m_watcher.directories();
    unwanted.removeIf([&wanted](const QString &path) { return wanted.contains(path); });
    if (!unwanted.isEmpty())
        m_watcher.removePaths(unwanted);
    QStringList missing;
    for (const QString &path : std::as_const(wanted)) {
        if (!m_watcher.files().contains(path) && !m_watcher.directories().contains(path) && QFileInfo::exists(path))
            missing << path;
    }
    if (!missing.isEmpty())
        m_watcher.addPaths(missing);
}
