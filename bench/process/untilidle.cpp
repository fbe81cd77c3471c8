// Tells how long a running process goes on working: from this program's start until the
// process last kept a quarter of a processor busy, once it has been quiet for a while.
//   bench_untilidle <pid> [quiet milliseconds, default 1500]
// prints "<milliseconds>". CPU time is read per thread from /proc in nanoseconds, so the
// figure is not rounded to the kernel's 10 ms ticks. A caret blinking or a timer ticking
// uses far less than a quarter and does not count as work, and neither does the thread
// named "recovery" that writes Mizuhane's recovery files: background work nobody waits for.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <dirent.h>
#include <string>
#include <thread>

namespace {

bool isRecoveryThread(const std::string &task)
{
    char name[32] = {};
    FILE *file = std::fopen((task + "/comm").c_str(), "r");
    if (!file)
        return false;
    const bool read = std::fgets(name, sizeof name, file) != nullptr;
    std::fclose(file);
    return read && std::string(name) == "recovery\n";
}

// Nanoseconds the process's threads have run so far; -1 once it is gone.
long long cpuNanoseconds(int pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long total = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || isRecoveryThread(tasks + "/" + entry->d_name))
            continue;
        if (FILE *file = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
            long long ran = 0;
            if (std::fscanf(file, "%lld", &ran) == 1)
                total += ran;
            std::fclose(file);
        }
    }
    closedir(dir);
    return total;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <pid> [quiet milliseconds]\n", argv[0]);
        return 2;
    }
    const int pid = std::atoi(argv[1]);
    const std::chrono::milliseconds quiet(argc > 2 ? std::atoi(argv[2]) : 1500);
    using Clock = std::chrono::steady_clock;
    constexpr auto kPoll = std::chrono::milliseconds(2);
    // Busy: more than a quarter of a processor over the last 20 ms. A caret blink's paint
    // (under a millisecond twice a second) stays far below that.
    constexpr auto kWindow = std::chrono::milliseconds(20);
    constexpr double kBusyShare = 0.25;

    const auto started = Clock::now();
    auto lastWork = started;
    auto lastActive = started; // the last poll in which the process ran at all
    std::deque<std::pair<Clock::time_point, long long>> window{{started, cpuNanoseconds(pid)}};
    while (window.back().second >= 0 && window.back().first - lastWork < quiet) {
        std::this_thread::sleep_for(kPoll);
        const auto polled = Clock::now();
        const long long ran = cpuNanoseconds(pid);
        if (ran < 0)
            break;
        if (ran > window.back().second)
            lastActive = polled;
        window.emplace_back(polled, ran);
        while (window.size() > 2 && polled - window[1].first >= kWindow)
            window.pop_front();
        const std::chrono::duration<double, std::nano> span = polled - window.front().first;
        if (span >= kWindow && double(ran - window.front().second) > kBusyShare * span.count())
            lastWork = lastActive;
    }
    const std::chrono::duration<double, std::milli> busy = lastWork - started;
    std::printf("%.0f\n", busy.count());
    return 0;
}
