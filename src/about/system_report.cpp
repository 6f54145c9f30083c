/*
 * Asks the system for its version record and metrics and turns them into lines of text. A value
 * that matches none of the tested cases adds no line.
 */
#include "about/system_report.h"

#include "winapi/records.h"
#include "winapi/system_api.h"

namespace vantrel::about
{
    std::string buildSystemReport(winapi::SystemApi &api)
    {
        const std::string lineBreak = "\n\r";
        winapi::OSVERSIONINFO version {};
        // GetVersionExA expects the record's size to be filled in before the call.
        version.dwOSVersionInfoSize = sizeof(winapi::OSVERSIONINFO);
        api.GetVersionExA(&version);

        std::string report;
        const auto append = [&report, &lineBreak](const std::string &text) { report += text + lineBreak; };
        // Shows the unsigned fields as signed numbers: 0xFFFFFFFF becomes -1.
        const auto asSigned = [](std::uint32_t field) { return std::to_string(static_cast<std::int32_t>(field)); };

        if (static_cast<std::int32_t>(version.dwPlatformId) == 1)
            append("You are running Windows 95");
        if (static_cast<std::int32_t>(version.dwPlatformId) == 2)
            append("You are running Windows NT");
        // Only the low 16 bits are the build number, as Windows 95 keeps the version in the high
        // word: 0x040003B6 gives 950.
        append("version  " + asSigned(version.dwMajorVersion) + "." + asSigned(version.dwMinorVersion) + " Build "
                + std::to_string(version.dwBuildNumber & 0xFFFFU));
        append("and your Windows is running in ");
        if (api.GetSystemMetrics(winapi::SM_CLEANBOOT) == 0)
            append("Normal Mode.");
        if (api.GetSystemMetrics(winapi::SM_CLEANBOOT) == 1)
            append("Safe Mode.");
        if (api.GetSystemMetrics(winapi::SM_CLEANBOOT) == 2)
            append("Safe Mode With Network.");
        if (api.GetSystemMetrics(winapi::SM_DEBUG) != 0)
            append("Windows Debugging Mode in operation");
        if (api.GetSystemMetrics(winapi::SM_SLOWMACHINE) != 0)
            append("This machine is too slow to run Windows effectively.");
        return report;
    }
}
