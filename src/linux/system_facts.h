#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::linuxapi
{
    // The version numbers of a kernel release.
    struct KernelVersion
    {
        std::uint32_t major = 0;
        std::uint32_t minor = 0;
        std::uint32_t build = 0;
    };

    // The first three numbers of a release such as "6.1.0-18-amd64" (6, 1, 0): the leading
    // numbers separated by dots; a missing number is 0.
    KernelVersion parseKernelRelease(std::string_view release);

    // The release of the running kernel (uname).
    std::string runningKernelRelease();

    // What the system metrics are decided from.
    struct SystemFacts
    {
        std::string commandLine;      // the kernel's command line
        bool lockDebugging = false;   // the kernel was built with lock debugging
        long cpuCount = 0;            // processors online
        std::uint64_t memoryBytes = 0;
    };

    struct SystemFactSources
    {
        std::string commandLine = "/proc/cmdline";
        std::string lockDebugging = "/proc/lockdep";   // present only in a lock-debugging kernel
    };

    SystemFacts readSystemFacts(const SystemFactSources &sources = {});

    // GetSystemMetrics' answer from the facts:
    // SM_CLEANBOOT 1 when the command line boots into a rescue or emergency target or single
    // user mode, else 0; SM_DEBUG 1 for a kernel started with "debug" or built with lock
    // debugging; SM_SLOWMACHINE 1 with one processor and less than 1 GiB of memory; other
    // indexes 0.
    std::int32_t systemMetric(std::int32_t index, const SystemFacts &facts);
}
