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

    // What a kernel says of itself: its release ("uname -r"), its version ("uname -v") and,
    // on Ubuntu, its version signature (/proc/version_signature; empty elsewhere).
    struct KernelIdentity
    {
        std::string release;
        std::string version;
        std::string signature;
    };

    // The running kernel's.
    KernelIdentity runningKernel();

    // The kernel's major and minor version from its release, and its build from the patch
    // level of the upstream kernel it was made from, where the distribution says it: Debian
    // keeps the release's third number at 0 ("6.1.0-18-amd64") and names the upstream
    // version after "Debian " in its version ("Debian 6.1.76-1": 76); Ubuntu in the last
    // field of its signature ("Ubuntu 5.15.0-91.101-generic 5.15.131": 131). Elsewhere the
    // release's third number.
    KernelVersion kernelVersion(const KernelIdentity &kernel);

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
