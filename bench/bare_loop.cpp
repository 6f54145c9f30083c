// The bare baselines the program's steady figures are compared with: loops that wake a hundred
// times a second on an absolute clock (no drift, no catching up) and do nothing else but
//
//   bare_loop path DIR   chdir to DIR, statvfs, getcwd: the three calls of a measuring tick
//   bare_loop fd DIR     fchdir + fstatvfs on a descriptor of DIR opened once
//   bare_loop wake       nothing: the cost of waking up a hundred times a second
//
// They run until they are ended by a signal. A failing call ends the loop with a message.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
    constexpr long PeriodNs = 10'000'000;

    // Sleeps to the next multiple of the period after the previous deadline.
    void waitForNext(timespec &deadline)
    {
        deadline.tv_nsec += PeriodNs;
        if (deadline.tv_nsec >= 1'000'000'000L)
        {
            deadline.tv_nsec -= 1'000'000'000L;
            ++deadline.tv_sec;
        }
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
        { }
    }

    int failed(const char *call, const char *directory)
    {
        std::fprintf(stderr, "bare_loop: %s on %s failed: %s\n", call, directory, std::strerror(errno));
        return 1;
    }

    int usage()
    {
        std::fputs("usage: bare_loop path DIR | fd DIR | wake\n", stderr);
        return 2;
    }
}

int main(int argc, char *argv[])
{
    if (argc < 2)
        return usage();
    const std::string_view mode = argv[1];
    const char *directory = argc > 2 ? argv[2] : nullptr;
    if ((mode == "wake" && argc != 2) || (mode != "wake" && (argc != 3 || (mode != "path" && mode != "fd"))))
        return usage();

    int held = -1;
    if (mode == "fd")
    {
        held = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (held < 0)
            return failed("open", directory);
    }

    timespec deadline {};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    struct statvfs figures
    { };
    char here[4096];
    for (;;)
    {
        waitForNext(deadline);
        if (mode == "path")
        {
            if (::chdir(directory) != 0)
                return failed("chdir", directory);
            if (::statvfs(".", &figures) != 0)
                return failed("statvfs", directory);
            if (::getcwd(here, sizeof here) == nullptr)
                return failed("getcwd", directory);
        }
        else if (mode == "fd")
        {
            if (::fchdir(held) != 0)
                return failed("fchdir", directory);
            if (::fstatvfs(held, &figures) != 0)
                return failed("fstatvfs", directory);
        }
    }
}
