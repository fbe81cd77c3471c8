#pragma once

#include "platform/filestamp.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <utility>

class MessageBoxService;

// Keys and their values, in the order they are to be written.
using SettingsValues = QList<std::pair<QString, QString>>;

// Per-user strings addressed by application, section and key.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString &application, const QString &section, const QString &key,
                         const QString &defaultValue) const = 0;
    // Writes a change set: every key given, in one write of the store.
    virtual void write(const QString &application, const QString &section, const SettingsValues &values) = 0;
};

// One INI file per application under the user's configuration folder
// (~/.config/<application>/<application>.ini on Linux), in the form QSettings reads and
// writes. A file with lines that cannot be read is read without them; the user is told
// once, and a copy of the file as it was is kept beside it before anything is written
// over it (a file that cannot be read, or copied, is not written over). A write replaces
// the file whole; one that does not reach the file is told to
// the user once a session, with the file and the reason; the program goes on without its
// settings saved.
class QtSettingsStore final : public SettingsStore
{
public:
    explicit QtSettingsStore(MessageBoxService &messages) : m_messages(messages) {}
    QString read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue) const override;
    void write(const QString &application, const QString &section, const SettingsValues &values) override;

    static QString filePath(const QString &application);

private:
    // The file's values as last read; read again when the file has changed since.
    struct Loaded
    {
        std::optional<FileStamp> state; // none while there is no file
        QMap<QString, QString> values;
        // Why the file must not be written over (it could not be read, or it is damaged
        // and could not be copied); "" when it may.
        QString refusal;
    };
    const QMap<QString, QString> &values(const QString &application) const;
    void keepDamagedFile(const QString &path, Loaded &loaded) const;
    void showWriteFailure(const QString &path, const QString &reason);

    MessageBoxService &m_messages;
    mutable QMap<QString, Loaded> m_loaded; // by application
    mutable bool m_damageTold = false;
    bool m_failureTold = false;
};
