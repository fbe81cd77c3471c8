#pragma once

#include <QString>
#include <optional>

// Who owns a recovery session: a process of one boot of the machine. The start time
// tells a live owner from a later process that happens to get the same pid.
struct SessionOwner
{
    qint64 pid = 0;
    QString bootId;
    QString startTime;

    // This process on this boot.
    static SessionOwner current();
    // Whether the process is still running: the same boot, and a process with that pid
    // that started when the owner did and has not ended (a killed editor its parent has
    // not reaped yet is gone).
    bool isAlive() const;

    QByteArray toLockText() const;
    static std::optional<SessionOwner> fromLockText(const QByteArray &text);
};

// The machine's boot id, new at every boot ("" where the system does not tell).
QString currentBootId();
// The start time of the process in clock ticks since boot, "" when there is no such process.
QString processStartTime(qint64 pid);
