/*
 * Turns what the kernel reports into version numbers and into answers to Windows metric queries.
 * Reading is kept apart from deciding: readSystemFacts and runningKernelRelease ask the system,
 * while parseKernelRelease and systemMetric depend on their arguments alone. Facts that could not
 * be read stay at values that systemMetric answers with 0, so a failed read never switches a
 * metric on.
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

        // Words that start the system in its rescue or emergency target: systemd's own, and
        // the single-user words that init takes from the kernel's command line.
        constexpr std::array<std::string_view, 9> RescueWords {"systemd.unit=rescue.target",
                "systemd.unit=emergency.target", "rescue", "emergency", "single", "s", "S", "1", "-s"};

        // Calls visit with a view into text for each run of characters between whitespace, so a
        // view lives only as long as text does. Empty or blank text gives no call.
        template<typename Visit> void forEachWord(std::string_view text, Visit visit)
        {
            std::size_t start = 0;
            while (start < text.size())
            {
                // The cast is needed because isspace is undefined for negative char values, which
                // bytes above 127 can be.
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
            forEachWord(text, [&](std::string_view each) { found = found || (each == word); });
            return found;
        }

        // Words must match whole: "single" counts, while "s" inside "splash" does not.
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
                // Capping at every digit keeps value within 32 bits, so the next multiplication by
                // ten cannot overflow 64 bits: "4294967296" ends as 4294967295.
                value = std::min<std::uint64_t>((value * 10) + static_cast<std::uint64_t>(release[position] - '0'),
                        std::numeric_limits<std::uint32_t>::max());
                ++position;
            }
            number = static_cast<std::uint32_t>(value);
            // Anything but a dot ends the parse, so "6.1-rc2" gives 6, 1, 0 and the 2 is not taken
            // for a build number.
            if ((position >= release.size()) || (release[position] != '.'))
                break;
            ++position;
        }
        return {numbers[0], numbers[1], numbers[2]};
    }

    std::string runningKernelRelease()
    {
        utsname names {};
        if (::uname(&names) != 0)
            return {};
        return names.release;
    }

    SystemFacts readSystemFacts(const SystemFactSources &sources)
    {
        SystemFacts facts;
        // A file that cannot be opened leaves the command line empty.
        std::ifstream commandLine(sources.commandLine);
        facts.commandLine.assign(std::istreambuf_iterator<char>(commandLine), std::istreambuf_iterator<char>());
        facts.lockDebugging = (::access(sources.lockDebugging.c_str(), F_OK) == 0);
        facts.cpuCount = ::sysconf(_SC_NPROCESSORS_ONLN);
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        // sysconf returns -1 on failure, which would turn into a huge unsigned size; memoryBytes
        // then stays 0, meaning unknown.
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
            // Exactly 1 GiB is not slow, nor is a machine of unknown memory size.
            return ((facts.cpuCount == 1) && (facts.memoryBytes > 0) && (facts.memoryBytes < Gibibyte)) ? 1 : 0;
        default:
            return 0;
        }
    }
}
