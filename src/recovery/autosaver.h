#pragma once

#include "recovery/recoveryworker.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <unordered_map>

class Form1;
class QTimer;
class RecoverySession;

// How long typing may pause, and how long it may go on, before a recovery file is written.
struct AutosaveDelays
{
    std::chrono::milliseconds idle{2000};
    std::chrono::milliseconds longest{30000};
};

// Keeps a recovery file for every document with unsaved changes: written once typing
// pauses, and at the latest after the longest delay while typing goes on; removed when
// the document is saved or closed. The user-interface thread only takes a snapshot of
// the text (a shared QString, no copy); the worker encodes and writes it.
class Autosaver : public QObject
{
    Q_OBJECT
public:
    using Delays = AutosaveDelays;

    explicit Autosaver(RecoverySession &session, Delays delays = Delays(), QObject *parent = nullptr);
    ~Autosaver() override;

    void watch(Form1 &document);
    // Gives a document restored from a recovery file that file as its own.
    void watchRestored(Form1 &document, const QString &filePath);
    // What the timers do: the document's recovery file is queued for writing.
    void saveNow(Form1 &document);
    // The document's recovery file, "" when none is kept for it.
    QString recoveryFile(const Form1 &document) const;
    // Blocks until every queued write and removal is done.
    void waitUntilWritten();

Q_SIGNALS:
    // The first failure to write after a write that succeeded, in the system's words.
    void writeFailed(const QString &error);

private:
    struct Tracked
    {
        QString filePath;
        QTimer *idle = nullptr;
        QTimer *longest = nullptr;
        bool written = false;
    };
    Tracked &track(Form1 &document);
    void textChanged(Form1 &document);
    void timerFired(Form1 &document);
    void isChangedChanged(Form1 &document, bool changed);
    void forget(const Form1 *document);
    void writeFinished(const QString &error);

    RecoverySession &m_session;
    Delays m_delays;
    std::unordered_map<const Form1 *, Tracked> m_documents;
    bool m_failing = false;
    std::unique_ptr<RecoveryWorker> m_worker;
};
