#pragma once

#include <QString>

class MessageBoxService;

// Per-user strings addressed by application, section and key.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString &application, const QString &section, const QString &key,
                         const QString &defaultValue) const = 0;
    virtual void write(const QString &application, const QString &section, const QString &key,
                       const QString &value) = 0;
};

// QSettings in INI form under the user's configuration folder, one file per application
// (~/.config/<application>/<application>.ini on Linux). A write that does not reach the
// file is told to the user once a session, with the file and the reason; the program goes
// on without its settings saved.
class QtSettingsStore final : public SettingsStore
{
public:
    explicit QtSettingsStore(MessageBoxService &messages) : m_messages(messages) {}
    QString read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue) const override;
    void write(const QString &application, const QString &section, const QString &key,
               const QString &value) override;

private:
    MessageBoxService &m_messages;
    bool m_failureTold = false;
};
