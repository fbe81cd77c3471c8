/*
 * Runs the editor driver as a child process and talks to it over its standard input and output,
 * one line out and one line back. The constructor blocks until the driver's first line has been
 * read, so that later answers line up with their commands. Commands that expect an answer go
 * through send(), which query() builds on; the calls that end the process wait for its exit
 * instead of a line. recoveredTexts() reads the disk alone and works with no editor running.
 */
#include "editorprocess.h"

#include "recovery/recoveryrecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/resource.h>

namespace {
constexpr int kAnswerTimeoutMs = 30000;
}

EditorProcess::EditorProcess(const QString &home, const QStringList &arguments, const QProcessEnvironment &extra)
{
    QDir().mkpath(home + QStringLiteral("/config"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last so that the caller's values win: test_a11ybus.cpp passes QT_QPA_PLATFORM=xcb,
    // which replaces offscreen.
    environment.insert(extra);
    m_process.setProcessEnvironment(environment);
    // Only standard output carries answers; what the driver writes to standard error goes to the
    // test's own.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(MIZUHANE_EDITOR_DRIVER), arguments);
    // This takes the ready line out of the pipe; left there, the first send() would return it as
    // its answer.
    m_ready = m_process.waitForStarted() && readLine() == "ready";
}

EditorProcess::~EditorProcess()
{
    // A check that fails returns from the test early, and this still ends the process.
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

QByteArray EditorProcess::readLine()
{
    while (!m_process.canReadLine()) {
        // The limit holds for each wait, not for the whole line. A process that has ended also
        // gives the empty answer.
        if (!m_process.waitForReadyRead(kAnswerTimeoutMs))
            return QByteArray();
    }
    return m_process.readLine().trimmed();
}

QByteArray EditorProcess::send(const QByteArray &command, const QString &argument)
{
    // Base64 keeps spaces and line feeds of the argument from breaking the one-line command.
    QByteArray line = command;
    if (!argument.isNull())
        line += ' ' + argument.toUtf8().toBase64();
    m_process.write(line + '\n');
    return readLine();
}

QList<QByteArray> EditorProcess::query(const QByteArray &command)
{
    // "ok a b" gives {a, b}. A bare "ok" gives an empty list, the same as a refused command.
    QList<QByteArray> fields = send(command).split(' ');
    if (fields.value(0) != "ok")
        return {};
    fields.removeFirst();
    return fields;
}

void EditorProcess::kill()
{
    ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished();
}

bool EditorProcess::quit()
{
    m_process.write("quit\n");
    // The exit code is not looked at here, unlike in endBySignal().
    return m_process.waitForFinished(kAnswerTimeoutMs) && m_process.exitStatus() == QProcess::NormalExit;
}

bool EditorProcess::endBySignal(int signal)
{
    ::kill(pid_t(m_process.processId()), signal);
    return m_process.waitForFinished(kAnswerTimeoutMs) && m_process.exitStatus() == QProcess::NormalExit
           && m_process.exitCode() == 0;
}

QStringList EditorProcess::recoveredTexts(const QString &home)
{
    QStringList texts;
    QDirIterator files(stateRoot(home), {QStringLiteral("*.mzr")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const auto record = decodeRecoveryRecord(file.readAll()))
            texts.append(record->text);
    }
    // The folder walk has no set order, so callers compare with a sorted list.
    texts.sort();
    return texts;
}

bool EditorProcess::limitAddressSpace(qint64 bytes)
{
    const pid_t pid = pid_t(m_process.processId());
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("\nVmSize:");
    if (at < 0)
        return false;
    // Skips the eight characters of the match and the white space after the colon: "12345 kB"
    // becomes 12345 * 1024 = 12641280 bytes.
    const qint64 used = text.mid(at + 9, text.indexOf('\n', at + 1) - at - 9).replace("kB", "").trimmed().toLongLong() * 1024;
    const struct rlimit limit {rlim_t(used + bytes), rlim_t(used + bytes)};
    // A number that cannot be parsed reads as 0 and must not become the base of a limit.
    return used > 0 && ::prlimit(pid, RLIMIT_AS, &limit, nullptr) == 0;
}
