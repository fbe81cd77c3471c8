#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// A job as the server lists it.
struct CupsJob
{
    int id = 0;
    QString title;
    int state = 0; // ipp_jstate_t
};

// A cupsd of the test's own: configuration, spool, logs and its one listening socket all
// in a temporary folder. Starting it points this process and the tools it runs (lpadmin,
// lpstat) at that socket and at a client configuration of its own, so that the machine's
// CUPS is never asked. Its queues write every job, byte for byte, to a file.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // Starts cupsd and waits (bounded) until it answers; false with error() when not.
    bool start();
    void stop();
    bool isRunning() const;
    // Stops cupsd where it stands (SIGSTOP), as a server that no longer answers, and lets
    // it go on (SIGCONT).
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    QString error() const { return m_error; }

    // A queue that takes PDF, offering A4 (its default), A5 and Letter, duplex and colour.
    bool addQueue(const QString &name);
    bool removeQueue(const QString &name) { return admin({QStringLiteral("-x"), name}); }
    bool rejectJobs(const QString &name);
    // Stops the queue with a reason, as cupsdisable -r does; enableQueue starts it again.
    bool disableQueue(const QString &name, const QString &reason);
    bool enableQueue(const QString &name);
    // Where queue `name` writes its jobs; each job replaces the file.
    QString deviceFile(const QString &name) const;

    // Every job of the queue, finished or not.
    QList<CupsJob> jobs(const QString &queue) const;
    // One attribute of a job, as IPP prints it ("iso_a4_210x297mm", "4").
    QString jobAttribute(int jobId, const QString &name) const;
    // Waits (bounded) until no job of the queue is pending or printing.
    bool waitUntilIdle(const QString &queue) const;
    // Runs a CUPS client tool against this server; its standard output, or nothing when
    // it failed.
    std::optional<QString> run(const QString &tool, const QStringList &arguments) const;

private:
    bool admin(const QStringList &arguments);
    bool writeConfiguration();

    QTemporaryDir m_root;
    QProcess m_cupsd;
    QString m_error;
    bool m_paused = false;
};
