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
    // tells whether it came up. environment adds to or overrides what it is given
    // (offscreen, its own folders).
    explicit EditorProcess(const QString &home, const QStringList &arguments = QStringList(),
                           const QProcessEnvironment &environment = {});
    ~EditorProcess();

    bool isReady() const { return m_ready; }
    // Sends the command and returns the editor's answer, "" when none came.
    QByteArray send(const QByteArray &command, const QString &argument = QString());
    // The fields after "ok", for commands that answer with data.
    QList<QByteArray> query(const QByteArray &command);
    // SIGKILL: nothing of the editor runs after it.
    void kill();
    // Lets the editor's address space grow by at most bytes more than it has now.
    bool limitAddressSpace(qint64 bytes);
    // The exit command; true when the process ended by itself.
    bool quit();
    // Sends the signal; true when the process then ended by itself, with status 0.
    bool endBySignal(int signal);

    static QString stateRoot(const QString &home) { return home + QStringLiteral("/state/Mizuhane/recovery"); }
    // The texts held by every intact recovery file under the state folder, sorted.
    static QStringList recoveredTexts(const QString &home);

private:
    QByteArray readLine();

    QProcess m_process;
    bool m_ready = false;
};
