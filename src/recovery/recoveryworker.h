#pragma once

#include "recovery/recoveryrecord.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// Encodes and writes recovery files on a thread of its own, so that typing never waits
// for the disk. Jobs for one file are coalesced: only the latest write or removal of a
// file still waiting is carried out, and jobs run in the order their files were first
// queued, so a removal is never overtaken by an older write.
class RecoveryWorker
{
public:
    // The worker thread's name, as /proc/PID/task/TID/comm shows it.
    static constexpr char kThreadName[] = "recovery";

    // Called on the worker thread after each write: the file and the failure, "" for none.
    using Finished = std::function<void(const QString &filePath, const QString &error)>;

    explicit RecoveryWorker(Finished finished);
    // Carries out what is queued, then stops.
    ~RecoveryWorker();
    RecoveryWorker(const RecoveryWorker &) = delete;
    RecoveryWorker &operator=(const RecoveryWorker &) = delete;

    void write(const QString &filePath, RecoveryRecord record);
    void remove(const QString &filePath);
    // Blocks until every queued job is done.
    void waitUntilIdle();

private:
    struct Job
    {
        bool remove = false;
        RecoveryRecord record;
    };
    void queue(const QString &filePath, Job job);
    void run();
    void carryOut(const QString &filePath, Job job);

    Finished m_finished;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<QString> m_order;
    std::map<QString, Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};
