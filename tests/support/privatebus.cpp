/*
 * Starts a dbus-daemon on a socket in a temporary folder, keeps the address it prints and stops it
 * on destruction.
 */
#include "support/privatebus.h"

namespace {
constexpr int kStartTimeoutMs = 10000;
}

PrivateSessionBus::PrivateSessionBus()
{
    const QString socket = m_folder.filePath(QStringLiteral("bus"));
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                    QStringLiteral("--address=unix:path=") + socket});
    if (!m_daemon.waitForStarted(kStartTimeoutMs))
        return;
    // The address may arrive in pieces, so it is read only as a whole line; a silent daemon leaves
    // it empty.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(kStartTimeoutMs))
            return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // After a kill the QProcess destructor waits for the end, before m_folder is removed.
    if (!m_daemon.waitForFinished(kStartTimeoutMs))
        m_daemon.kill();
}
