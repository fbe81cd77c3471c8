#pragma once

#include "platform/filestamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

class DocumentFiles;
class Form1;

// Watches the files of the open documents, so that a document tells at once, on its
// FileChangedBar, when another program changes, replaces or deletes its file: a file whose
// stamp is no longer the one it was read or saved with. Our own saves update that stamp
// before their notices arrive, so they tell nothing. Each folder is watched too: a file
// replaced by a rename (the way most programs save) loses its own watch, which the
// folder's notice puts back.
//
// A change is told once; the bar's 読み込み直す reads the file again through
// DocumentFiles::reload (which asks first about unsaved changes), このまま keeps the text
// and leaves Save's own check before it writes over the changed file.
class FileWatch final : public QObject
{
    Q_OBJECT
public:
    explicit FileWatch(DocumentFiles &files, QObject *parent = nullptr);

    // The document was read from or written to the file at path.
    void track(Form1 &document, const QString &path);

private:
    struct Watched
    {
        QPointer<Form1> document;
        // The document's address, to find its entry while it is being destroyed, when
        // its QPointer can no longer be read as a Form1.
        const QObject *key;
        QString path;
        // The file's state last told on the bar (nothing: no file), so it is told once.
        std::optional<std::optional<FileStamp>> told;
    };

    Watched *entry(const Form1 *document);
    void pathChanged(const QString &path);
    void folderChanged(const QString &folder);
    void check(Watched &watched);
    void keep(Form1 *document);
    void forget(const Form1 *document);
    void refreshWatches();

    DocumentFiles &m_files;
    QFileSystemWatcher m_watcher;
    std::vector<Watched> m_watched;
};
