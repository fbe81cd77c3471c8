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

// How long a change may wait for a recovery file, whatever the typing does: the file is
// then on the disk within two seconds of the change, with time left for the write.
inline constexpr std::chrono::milliseconds kLongestUnwritten{1500};

// Keeps a recovery file for every document with unsaved changes: written the delay after
// the first change that no recovery file holds yet, so that steady typing is written as
// often as a pause would; removed when the document is saved or closed. The user-interface
// thread only takes a snapshot of the text (a shared QString, no copy); the worker encodes
// and writes it.
class Autosaver : public QObject
{
    Q_OBJECT
public:
    explicit Autosaver(RecoverySession &session, std::chrono::milliseconds delay = kLongestUnwritten,
                       QObject *parent = nullptr);
    ~Autosaver() override;

    void watch(Form1 &document);
    // Gives a document restored from a recovery file that file as its own.
    void watchRestored(Form1 &document, const QString &filePath);
    // What the timer does: the document's recovery file is queued for writing.
    void saveNow(Form1 &document);
    // The document's recovery file, "" when none is kept for it.
    QString recoveryFile(const Form1 &document) const;
    // Blocks until every queued write and removal is done.
    void waitUntilWritten();

Q_SIGNALS:
    // The first failure to write after a write that succeeded, in the system's words (for a
    // session whose folder could not be made, why not).
    void writeFailed(const QString &error);

private:
    struct Tracked
    {
        QString filePath;
        QTimer *unwritten = nullptr; // runs while a change waits for the recovery file
        bool written = false;
    };
    Tracked &track(Form1 &document);
    void textChanged(Form1 &document);
    void timerFired(Form1 &document);
    void isChangedChanged(Form1 &document, bool changed);
    void forget(const Form1 *document);
    void writeFinished(const QString &error);

    RecoverySession &m_session;
    std::chrono::milliseconds m_delay;
    std::unordered_map<const Form1 *, Tracked> m_documents;
    bool m_failing = false;
    std::unique_ptr<RecoveryWorker> m_worker;
};
