#include "platform/offthread.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

namespace {
constexpr int kPollMilliseconds = 100;
}

void runOffThread(const std::function<void()> &work, const std::function<void()> &poll)
{
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    QTimer poller;
    poller.setInterval(kPollMilliseconds);
    QObject::connect(&poller, &QTimer::timeout, &poller, poll);
    poller.start();
    poll();
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(&poller, [] {}, Qt::QueuedConnection); // wakes the waiting thread
    });
    // Events one by one rather than a nested event loop: a loop ends at once once the
    // application is exiting, and the work still has to come back first.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
