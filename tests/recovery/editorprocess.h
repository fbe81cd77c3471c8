#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A real editor process (the editor driver) with its own home, configuration and state
// folders, commanded one line at a time.
class EditorProcess
{
public:
    // Starts the editor with the editor's arguments and waits until it is ready; isReady()
    // tells whether it came up.
    explicit EditorProcess(const QString &home, const QStringList &arguments = QStringList());
    ~EditorProcess();

    bool isReady() const { return m_ready; }
    // Sends the command and returns the editor's answer, "" when none came.
    QByteArray send(const QByteArray &command, const QString &argument = QString());
    // The fields after "ok", for commands that answer with data.
    QList<QByteArray> query(const QByteArray &command);
    // SIGKILL: nothing of the editor runs after it.
    void kill();
    // The exit command; true when the process ended by itself.
    bool quit();

    static QString stateRoot(const QString &home) { return home + QStringLiteral("/state/Mizuhane/recovery"); }

private:
    QByteArray readLine();

    QProcess m_process;
    bool m_ready = false;
};
