/*
 * Works out the running kernel's version numbers and answers system-metric queries from facts
 * about the machine. Reading and deciding are kept apart: runningKernel() and readSystemFacts()
 * collect raw text and numbers from the system, while kernelVersion() and systemMetric() work only
 * on what they are handed. Both deciding paths split text with forEachWord(), one to find the last
 * field of a signature, the other to match words of the command line. No state is kept between
 * calls, and a source that cannot be read leaves a value the deciding functions treat as unknown.
 */
#include "linux/system_facts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>

#include <sys/utsname.h>
#include <unistd.h>

#include "winapi/records.h"

namespace vantrel::linuxapi
{
    namespace
    {
        constexpr std::uint64_t Gibibyte = 1024ULL * 1024 * 1024;
        constexpr std::string_view DebianMark = "Debian ";

        // Words that start the system in its rescue or emergency target: systemd's own, and
        // the single-user words that init takes from the kernel's command line.
        constexpr std::array<std::string_view, 9> RescueWords {"systemd.unit=rescue.target",
                "systemd.unit=emergency.target", "rescue", "emergency", "single", "s", "S", "1", "-s"};

        // Calls visit with each run of non-space characters, in order. The views point into text,
        // so they may be kept only as long as its characters live.
        template<typename Visit> void forEachWord(std::string_view text, Visit visit)
        {
            std::size_t start = 0;
            while (start < text.size())
            {
                // The cast matters: isspace() is undefined for a negative char, which a byte above
                // 127 can be.
                if (std::isspace(static_cast<unsigned char>(text[start])) != 0)
                {
                    ++start;
                    continue;
                }
                std::size_t end = start;
                while ((end < text.size()) && (std::isspace(static_cast<unsigned char>(text[end])) == 0))
                    ++end;
                visit(text.substr(start, end - start));
                start = end;
            }
        }

        bool hasWord(std::string_view text, std::string_view word)
        {
            bool found = false;
            // The visit cannot stop the walk, so an earlier match is carried past the words that
            // follow. Only whole words count: "debug=1" is not "debug".
            forEachWord(text, [&](std::string_view each) { found = found || (each == word); });
            return found;
        }

        bool bootsToRescue(std::string_view commandLine)
        {
            bool found = false;
            forEachWord(commandLine, [&](std::string_view word) {
                found = found || (std::find(RescueWords.begin(), RescueWords.end(), word) != RescueWords.end());
            });
            return found;
        }
    }

    KernelVersion parseKernelRelease(std::string_view release)
    {
        std::array<std::uint32_t, 3> numbers {};
        std::size_t position = 0;
        for (std::uint32_t &number : numbers)
        {
            if ((position >= release.size()) || (std::isdigit(static_cast<unsigned char>(release[position])) == 0))
                break;
            std::uint64_t value = 0;
            while ((position < release.size()) && (std::isdigit(static_cast<unsigned char>(release[position])) != 0))
            {
                // Clamped at every digit: value is then below 2^32 before the multiplication, so
                // the 64-bit sum cannot overflow, and an overlong number stays at 4294967295.
                value = std::min<std::uint64_t>((value * 10) + static_cast<std::uint64_t>(release[position] - '0'),
                        std::numeric_limits<std::uint32_t>::max());
                ++position;
            }
            number = static_cast<std::uint32_t>(value);
            if ((position >= release.size()) || (release[position] != '.'))
                break;
            ++position;
        }
        return {numbers[0], numbers[1], numbers[2]};
    }

    // If uname() fails or the signature file cannot be opened, the strings concerned stay empty.
    KernelIdentity runningKernel()
    {
        KernelIdentity kernel;
        utsname names {};
        if (::uname(&names) == 0)
        {
            kernel.release = names.release;
            kernel.version = names.version;
        }
        std::ifstream signature("/proc/version_signature");
        kernel.signature.assign(std::istreambuf_iterator<char>(signature), std::istreambuf_iterator<char>());
        return kernel;
    }

    KernelVersion kernelVersion(const KernelIdentity &kernel)
    {
        KernelVersion version = parseKernelRelease(kernel.release);
        std::string_view upstream;
        if (!kernel.signature.empty())
        {
            // Each word replaces the one before, so the last one remains. It is a view into
            // kernel.signature, which outlives its use here.
            forEachWord(kernel.signature, [&](std::string_view word) { upstream = word; });
        }
        else if (const std::size_t debian = kernel.version.find(DebianMark); debian != std::string::npos)
        {
            upstream = std::string_view {kernel.version}.substr(debian + DebianMark.size());
            // Without a space, find() gives npos and the whole rest is kept. "6.1.76-1 (x)"
            // becomes "6.1.76-1", whose build parses as 76.
            upstream = upstream.substr(0, upstream.find(' '));
            // A package version's epoch, as Raspberry Pi OS has it: "1:6.1.63-1+rpt1".
            if (const std::size_t colon = upstream.find(':'); colon < upstream.find('.'))
                upstream.remove_prefix(colon + 1);
        }
        // Only a version of this kernel: its major and minor are the release's.
        const KernelVersion stated = parseKernelRelease(upstream);
        // An empty text parses as 0.0.0 and must not replace the build of a release that itself
        // parsed as 0.0.
        if (!upstream.empty() && (stated.major == version.major) && (stated.minor == version.minor))
            version.build = stated.build;
        return version;
    }

    SystemFacts readSystemFacts(const SystemFactSources &sources)
    {
        SystemFacts facts;
        std::ifstream commandLine(sources.commandLine);
        facts.commandLine.assign(std::istreambuf_iterator<char>(commandLine), std::istreambuf_iterator<char>());
        facts.lockDebugging = (::access(sources.lockDebugging.c_str(), F_OK) == 0);
        facts.cpuCount = ::sysconf(_SC_NPROCESSORS_ONLN);
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        // sysconf() gives -1 on failure, which would turn into a huge unsigned size; memoryBytes
        // stays 0 instead, meaning unknown.
        if ((pages > 0) && (pageSize > 0))
            facts.memoryBytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
        return facts;
    }

    std::int32_t systemMetric(std::int32_t index, const SystemFacts &facts)
    {
        switch (index)
        {
        case winapi::SM_CLEANBOOT:
            return bootsToRescue(facts.commandLine) ? 1 : 0;
        case winapi::SM_DEBUG:
            return (hasWord(facts.commandLine, "debug") || facts.lockDebugging) ? 1 : 0;
        case winapi::SM_SLOWMACHINE:
            // Unknown figures never count as slow: a failed processor count is -1, not 1, and
            // unknown memory is 0.
            return ((facts.cpuCount == 1) && (facts.memoryBytes > 0) && (facts.memoryBytes < Gibibyte)) ? 1 : 0;
        default:
            return 0;
        }
    }
}
