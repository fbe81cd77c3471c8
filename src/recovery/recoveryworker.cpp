#include "recovery/recoveryworker.h"

#include "recovery/atomicwrite.h"

#include <QFile>

#include <pthread.h>
#include <new>

// m_thread is declared last in the class, so the mutex, conditions and queues exist before run()
// touches them.
RecoveryWorker::RecoveryWorker(Finished finished)
    : m_finished(std::move(finished)), m_thread([this] { run(); })
{
}

RecoveryWorker::~RecoveryWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void RecoveryWorker::write(const QString &filePath, RecoveryRecord record)
{
    queue(filePath, Job{false, std::move(record)});
}

void RecoveryWorker::remove(const QString &filePath)
{
    queue(filePath, Job{true, {}});
}

void RecoveryWorker::queue(const QString &filePath, Job job)
{
    {
        std::lock_guard lock(m_mutex);
        // A path still waiting keeps its place: write A, write B, remove A leaves the order A, B,
        // with A now a removal.
        const auto [it, added] = m_jobs.insert_or_assign(filePath, std::move(job));
        if (added)
            m_order.push_back(filePath);
    }
    m_wake.notify_one();
}

void RecoveryWorker::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    // m_busy covers the job already taken off the queue. Waiting here from inside m_finished would
    // never end.
    m_idle.wait(lock, [this] { return m_order.empty() && !m_busy; });
}

void RecoveryWorker::run()
{
    // Named, so that a measure of the editor's work can leave this background work out.
    pthread_setname_np(pthread_self(), kThreadName);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_order.empty(); });
        if (m_order.empty())
            return; // stopping, with nothing left to do
        const QString filePath = m_order.front();
        m_order.pop_front();
        Job job = std::move(m_jobs.extract(filePath).mapped());
        m_busy = true;
        lock.unlock();
        carryOut(filePath, std::move(job));
        lock.lock();
        m_busy = false;
        if (m_order.empty())
            m_idle.notify_all();
    }
}

void RecoveryWorker::carryOut(const QString &filePath, Job job)
{
    if (job.remove) {
        QFile::remove(filePath);
        return;
    }
    QString error;
    try {
        const QByteArray bytes = encodeRecoveryRecord(job.record);
        // The text is shared with the document; held on, it would make the next keystroke
        // copy the whole text on the user-interface thread.
        job.record = RecoveryRecord();
        error = writeFileDurably(filePath, bytes);
    } catch (const std::bad_alloc &) {
        // Out of this thread, the exception would end the editor with every unsaved text.
        error = QStringLiteral("メモリーが足りません。");
    }
    if (m_finished)
        m_finished(filePath, error);
}
