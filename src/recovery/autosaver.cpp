/*
 * Keeps recovery files for the open documents, written by a RecoveryWorker. A text change starts
 * the document's timer; when it fires and the document still has changes, saveNow hands a snapshot
 * to the worker. The file is removed once the document counts as unchanged or is destroyed.
 * Results come back through a queued call to writeFinished. A document must be watched before
 * saveNow, which looks up its entry with at and would throw.
 */
#include "recovery/autosaver.h"

#include "document/form1.h"
#include "recovery/recoverysession.h"

#include <QTimer>

Autosaver::Autosaver(RecoverySession &session, std::chrono::milliseconds delay, QObject *parent)
    : QObject(parent),
      m_session(session),
      m_delay(delay),
      m_worker(std::make_unique<RecoveryWorker>([this](const QString &, const QString &error) {
          // Queued, so that the result is handled on this object's thread whichever thread reports
          // it.
          QMetaObject::invokeMethod(this, [this, error] { writeFinished(error); }, Qt::QueuedConnection);
      }))
{
}

// The worker goes first: it finishes what is queued while the rest is still whole.
Autosaver::~Autosaver()
{
    m_worker.reset();
}

Autosaver::Tracked &Autosaver::track(Form1 &document)
{
    Tracked &tracked = m_documents[&document];
    tracked.filePath = m_session.newFilePath();
    tracked.unwritten = new QTimer(this);
    tracked.unwritten->setSingleShot(true);
    tracked.unwritten->setInterval(m_delay);
    connect(tracked.unwritten, &QTimer::timeout, this, [this, &document] { timerFired(document); });
    connect(&document.document(), &TextDocument::textChanged, this, [this, &document] { textChanged(document); });
    connect(&document, &Form1::isChangedChanged, this,
            [this, &document](bool changed) { isChangedChanged(document, changed); });
    // destroyed comes from the QObject destructor, when the Form1 part is already gone; forget
    // therefore uses the pointer only as a key.
    connect(&document, &QObject::destroyed, this, [this, &document] { forget(&document); });
    return tracked;
}

void Autosaver::watch(Form1 &document)
{
    track(document);
}

void Autosaver::watchRestored(Form1 &document, const QString &filePath)
{
    const auto it = m_documents.find(&document);
    // Works for a document already watched as well as for a new one, without connecting its
    // signals twice.
    Tracked &tracked = it != m_documents.end() ? it->second : track(document);
    if (tracked.written && tracked.filePath != filePath)
        m_worker->remove(tracked.filePath); // one recovery file a document
    tracked.filePath = filePath;
    // The restored file exists already, so it counts as written and is removed when the document
    // is saved or closed.
    tracked.written = true;
}

// Later keys do not put the write off: it comes the delay after the first of them.
void Autosaver::textChanged(Form1 &document)
{
    Tracked &tracked = m_documents.at(&document);
    // With a delay of 5 s, keys at 0, 2 and 4 s lead to one write at 5 s that holds all three.
    if (!tracked.unwritten->isActive())
        tracked.unwritten->start();
}

void Autosaver::timerFired(Form1 &document)
{
    if (document.IsChanged())
        saveNow(document);
}

void Autosaver::saveNow(Form1 &document)
{
    Tracked &tracked = m_documents.at(&document);
    // A write still due would only repeat this one.
    tracked.unwritten->stop();
    // Without its folder every write would fail, and for a reason of its own.
    if (!m_session.isOpen()) {
        // Goes the same way as a failed write, so that a missing folder is also reported once and
        // not at every attempt.
        writeFinished(m_session.failure());
        return;
    }
    RecoveryRecord record;
    record.caption = document.caption();
    // The caption of a document with a file is also its path; an untitled one leaves the path
    // unset.
    if (!document.isUntitled())
        record.path = document.caption();
    record.format = document.fileFormat();
    record.written = QDateTime::currentDateTimeUtc();
    record.text = document.document().text();
    m_worker->write(tracked.filePath, std::move(record));
    // Set on handing the record over, not on success, so that a later removal also covers a write
    // still under way.
    tracked.written = true;
}

void Autosaver::isChangedChanged(Form1 &document, bool changed)
{
    // Turning changed needs nothing here: the text change starts the timer.
    if (changed)
        return;
    Tracked &tracked = m_documents.at(&document);
    tracked.unwritten->stop();
    if (tracked.written)
        m_worker->remove(tracked.filePath);
    tracked.written = false;
}

void Autosaver::forget(const Form1 *document)
{
    const auto it = m_documents.find(document);
    if (it == m_documents.end())
        return;
    if (it->second.written)
        m_worker->remove(it->second.filePath);
    // The timer's handler refers to the document, so it must not outlive it.
    delete it->second.unwritten;
    m_documents.erase(it);
}

QString Autosaver::recoveryFile(const Form1 &document) const
{
    const auto it = m_documents.find(&document);
    // The path is given as soon as the write is handed over; waitUntilWritten makes sure that the
    // worker is done with it.
    return it != m_documents.end() && it->second.written ? it->second.filePath : QString();
}

void Autosaver::waitUntilWritten()
{
    m_worker->waitUntilIdle();
}

void Autosaver::writeFinished(const QString &error)
{
    if (error.isEmpty()) {
        m_failing = false;
        return;
    }
    // Only the first failure of a run is announced: failure, failure, success, failure gives two
    // signals.
    if (!m_failing)
        Q_EMIT writeFailed(error);
    m_failing = true;
}
