#include "editorprocess.h"

#include <QDir>
#include <QProcessEnvironment>

#include <csignal>

namespace {
constexpr int kAnswerTimeoutMs = 30000;
}

EditorProcess::EditorProcess(const QString &home, const QStringList &arguments)
{
    QDir().mkpath(home + QStringLiteral("/config"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(MIZUHANE_EDITOR_DRIVER), arguments);
    m_ready = m_process.waitForStarted() && readLine() == "ready";
}

EditorProcess::~EditorProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

QByteArray EditorProcess::readLine()
{
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kAnswerTimeoutMs))
            return QByteArray();
    }
    return m_process.readLine().trimmed();
}

QByteArray EditorProcess::send(const QByteArray &command, const QString &argument)
{
    QByteArray line = command;
    if (!argument.isNull())
        line += ' ' + argument.toUtf8().toBase64();
    m_process.write(line + '\n');
    return readLine();
}

QList<QByteArray> EditorProcess::query(const QByteArray &command)
{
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
    return m_process.waitForFinished(kAnswerTimeoutMs) && m_process.exitStatus() == QProcess::NormalExit;
}
