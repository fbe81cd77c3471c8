// Tells how long a running process goes on working: from this program's start until the
// process last used the processor, once it has been quiet for a while.
//   bench_untilidle <pid> [quiet milliseconds, default 700]
// prints "<milliseconds>". CPU time is read per thread from /proc in nanoseconds, so the
// figure is not rounded to the kernel's 10 ms ticks.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <thread>

namespace {

// Nanoseconds the process's threads have run so far; -1 once it is gone.
long long cpuNanoseconds(int pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long total = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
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
    const std::chrono::milliseconds quiet(argc > 2 ? std::atoi(argv[2]) : 700);
    // Threads that wake now and then (a timer, a cursor blink) use microseconds; only more
    // than this in one poll counts as work.
    constexpr long long kWorkNanoseconds = 1'000'000;
    constexpr auto kPoll = std::chrono::milliseconds(2);

    const auto started = std::chrono::steady_clock::now();
    auto lastWork = started;
    long long previous = cpuNanoseconds(pid);
    long long sinceWork = 0;
    while (previous >= 0 && std::chrono::steady_clock::now() - lastWork < quiet) {
        std::this_thread::sleep_for(kPoll);
        const long long now = cpuNanoseconds(pid);
        if (now < 0)
            break;
        sinceWork += now - previous;
        previous = now;
        if (sinceWork > kWorkNanoseconds) {
            lastWork = std::chrono::steady_clock::now();
            sinceWork = 0;
        }
    }
    const std::chrono::duration<double, std::milli> busy = lastWork - started;
    std::printf("%.0f\n", busy.count());
    return 0;
}
