// Cost of one measuring tick on the Linux system layer, against the floor of the same work
// done with bare system calls (chdir to the mount point, statvfs, getcwd), in one run.
//
// The layer hands the drive calls to a worker thread and has the next visit made ahead for
// a steady tick, so a tight loop would only measure "not answered yet". The ticks are paced
// instead (default every 10 ms, the program's own rate), and the cost counted is the CPU time
// of the whole process (every thread) per tick, less that of an idle paced loop.
// The wall time a tick keeps its caller (the user-interface thread) is reported too.
//
// Prints one line:
//   tick_cpu_ns=.. floor_cpu_ns=.. ratio=.. tick_wall_ns=.. floor_wall_ns=.. pending=.. drive=..
// Usage: tick_bench [ticks per round] [rounds] [pace in microseconds]
// It measures the drive that holds the current directory.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/statvfs.h>
#include <unistd.h>

#include "linux/system_linux.h"
#include "measure/free_space.h"
#include "measure/number_format.h"
#include "winapi/system_api.h"

namespace
{
    using Clock = std::chrono::steady_clock;

    struct Cost
    {
        double cpuNs = 0;    // process CPU time per iteration
        double wallNs = 0;   // median time one call took
    };

    double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    double processCpuNs()
    {
        timespec now {};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    }

    // Runs work `count` times, one call every `pace`, sleeping in between to an absolute
    // deadline.
    Cost paced(int count, std::chrono::microseconds pace, const std::function<void()> &work)
    {
        std::vector<double> calls;
        calls.reserve(static_cast<std::size_t>(count));
        timespec deadline {};
        ::clock_gettime(CLOCK_MONOTONIC, &deadline);
        const double cpuStart = processCpuNs();
        for (int i = 0; i < count; ++i)
        {
            deadline.tv_nsec += static_cast<long>(pace.count()) * 1000;
            while (deadline.tv_nsec >= 1000000000L)
            {
                deadline.tv_nsec -= 1000000000L;
                ++deadline.tv_sec;
            }
            while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
            { }
            const auto start = Clock::now();
            work();
            calls.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
        }
        return {(processCpuNs() - cpuStart) / count, median(calls)};
    }

    // The mount point inside a drive list entry such as "d: [/home]".
    std::string mountPointOf(const std::string &entry)
    {
        const auto open = entry.find('[');
        const auto close = entry.rfind(']');
        if (open == std::string::npos || close == std::string::npos || close <= open)
            return {};
        return entry.substr(open + 1, close - open - 1);
    }
}

int main(int argc, char *argv[])
{
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 600;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::chrono::microseconds pace {argc > 3 ? std::atoi(argv[3]) : 10000};
    if (ticks <= 0 || rounds <= 0 || pace.count() <= 0)
    {
        std::fprintf(stderr, "usage: %s [ticks per round] [rounds] [pace in microseconds]\n", argv[0]);
        return 2;
    }

    const std::unique_ptr<vantrel::winapi::SystemApi> api = std::make_unique<vantrel::linuxapi::LinuxSystem>();
    const char letter = api->currentDrive();
    std::string entry;
    for (const std::string &candidate : api->driveList(0))
        if (!candidate.empty() && candidate.front() == letter)
            entry = candidate;
    const std::string mountPoint = mountPointOf(entry);
    if (entry.empty() || mountPoint.empty())
    {
        std::fprintf(stderr, "tick_bench: the current drive (%c:) is not in the drive list\n", letter);
        return 1;
    }
    const vantrel::measure::Separators separators;

    int lines = 0;
    int pending = 0;
    int failed = 0;
    const auto tick = [&] {
        using Outcome = vantrel::measure::Measurement::Outcome;
        switch (vantrel::measure::measureFreeSpace(vantrel::measure::Unit::MegaBytes, entry, *api, separators).outcome)
        {
        case Outcome::Line:
            ++lines;
            break;
        case Outcome::Failed:
            ++failed;
            break;
        }
    };
    const auto floor = [&] {
        struct statvfs figures
        { };
        char directory[4096];
        if (::chdir(mountPoint.c_str()) != 0 || ::statvfs(".", &figures) != 0
                || ::getcwd(directory, sizeof directory) == nullptr)
            ++failed;
    };
    const auto idle = [] {};

    // Warm up: worker thread started, mount table read, caches filled.
    paced(ticks / 10 + 10, pace, tick);
    paced(ticks / 10 + 10, pace, floor);
    lines = pending = failed = 0;

    std::vector<double> tickCpu, floorCpu, tickWall, floorWall;
    for (int round = 0; round < rounds; ++round)
    {
        const Cost idleCost = paced(ticks, pace, idle);
        const Cost floorCost = paced(ticks, pace, floor);
        const Cost tickCost = paced(ticks, pace, tick);
        floorCpu.push_back(floorCost.cpuNs - idleCost.cpuNs);
        tickCpu.push_back(tickCost.cpuNs - idleCost.cpuNs);
        floorWall.push_back(floorCost.wallNs);
        tickWall.push_back(tickCost.wallNs);
    }
    if (failed > 0 || lines == 0)
    {
        std::fprintf(
                stderr, "tick_bench: %d measurements of %s failed, %d gave a line\n", failed, entry.c_str(), lines);
        return 1;
    }

    const double tickNs = median(tickCpu);
    const double floorNs = median(floorCpu);
    std::printf("tick_cpu_ns=%.0f floor_cpu_ns=%.0f ratio=%.2f tick_wall_ns=%.0f floor_wall_ns=%.0f pending=%d/%d"
                " drive=%s\n",
            tickNs, floorNs, tickNs / floorNs, median(tickWall), median(floorWall), pending, ticks * rounds,
            entry.c_str());
    return 0;
}
