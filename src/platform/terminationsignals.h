#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP as events of the event loop: the handler only writes the signal's
// number into a pipe of its own, and `received` is emitted from the event loop, where
// the editor can end the way it always does. One at a time per process; the handlers
// found before are put back when it goes.
class TerminationSignals final : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signal);

private:
    void readSignals();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};
