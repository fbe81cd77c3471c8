#pragma once

#include <functional>

// Runs work on a thread of its own while the calling (user-interface) thread goes on
// serving events, and returns when work has returned, rethrowing what it threw. poll runs
// on the calling thread before work starts and every tenth of a second while it runs; it
// is how the caller tells work to give up early. work must return in bounded time.
void runOffThread(const std::function<void()> &work, const std::function<void()> &poll);
