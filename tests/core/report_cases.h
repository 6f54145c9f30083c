/*
 * Pairs the answers of a system with the complete report text expected for them. A report follows
 * a fixed order: platform line, version line, the start-up sentence, mode line, debug warning,
 * slow-machine warning. A line that does not apply is left out without a gap. A runner copies the
 * inputs into its fake system, builds the report and compares one whole string, so spaces and line
 * ends count too.
 */
#pragma once

#include <array>
#include <cstdint>

// What the version call and the three metrics answer, and the report they give, every line
// ended by LF CR. Plain data, so every test runner of the core can use the same table.
namespace vantrel::test
{
    struct ReportCase
    {
        const char *name;
        // 1 gives the Windows 95 line and 2 the Windows NT line; the rows with 0 and 3 begin at
        // the version line.
        std::uint32_t platformId;
        std::uint32_t majorVersion;
        std::uint32_t minorVersion;
        // Only the low 16 bits are printed: 0x040003B6 ends in 0x03B6, which is 950.
        std::uint32_t buildNumber;
        // When set, the row's version fields must not show up: platform 2 then gives no Windows NT
        // line, and 4.0 is reported as 0.0.
        bool versionFails;
        // 0, 1 and 2 pick normal mode, safe mode and safe mode with network. With 7 the report
        // stops after the sentence that leads up to the mode.
        std::int32_t cleanBoot;
        // Not only 1 counts as set: -1 brings the warning too, here and in slowMachine.
        std::int32_t debug;
        std::int32_t slowMachine;
        const char *report;
    };

    // The last row shows the signed reading: 0xFFFFFFFF prints as -1 and 0x80000000 as
    // -2147483648, while the build is cut to 16 bits first and stays positive at 65535.
    inline constexpr std::array<ReportCase, 13> ReportCases {{
            {"Windows 95 build 950, normal", 1, 4, 0, 950, false, 0, 0, 0,
                    "You are running Windows 95\n\rversion  4.0 Build 950\n\rand your Windows is running in \n\r"
                    "Normal Mode.\n\r"},
            {"Windows 95 keeps only the build's low half", 1, 4, 0, 0x040003B6, false, 0, 0, 0,
                    "You are running Windows 95\n\rversion  4.0 Build 950\n\rand your Windows is running in \n\r"
                    "Normal Mode.\n\r"},
            {"Windows 98 build with every high bit set", 1, 4, 10, 0xFFFF07CE, false, 0, 0, 0,
                    "You are running Windows 95\n\rversion  4.10 Build 1998\n\rand your Windows is running in \n\r"
                    "Normal Mode.\n\r"},
            {"Windows NT 4.0, safe mode", 2, 4, 0, 1381, false, 1, 0, 0,
                    "You are running Windows NT\n\rversion  4.0 Build 1381\n\rand your Windows is running in \n\r"
                    "Safe Mode.\n\r"},
            {"Windows NT 3.51, safe mode with network", 2, 3, 51, 1057, false, 2, 0, 0,
                    "You are running Windows NT\n\rversion  3.51 Build 1057\n\rand your Windows is running in \n\r"
                    "Safe Mode With Network.\n\r"},
            {"platform 0 starts with the version line", 0, 6, 1, 0, false, 0, 0, 0,
                    "version  6.1 Build 0\n\rand your Windows is running in \n\rNormal Mode.\n\r"},
            {"unknown platform 3", 3, 2, 11, 65535, false, 0, 0, 0,
                    "version  2.11 Build 65535\n\rand your Windows is running in \n\rNormal Mode.\n\r"},
            {"unknown start-up mode 7 adds no mode line", 2, 4, 0, 1381, false, 7, 0, 0,
                    "You are running Windows NT\n\rversion  4.0 Build 1381\n\rand your Windows is running in \n\r"},
            {"debug version", 2, 4, 0, 1381, false, 0, 1, 0,
                    "You are running Windows NT\n\rversion  4.0 Build 1381\n\rand your Windows is running in \n\r"
                    "Normal Mode.\n\rWindows Debugging Mode in operation\n\r"},
            {"slow machine", 1, 4, 0, 950, false, 0, 0, -1,
                    "You are running Windows 95\n\rversion  4.0 Build 950\n\rand your Windows is running in \n\r"
                    "Normal Mode.\n\rThis machine is too slow to run Windows effectively.\n\r"},
            {"debug and slow, debug first", 1, 4, 0, 950, false, 1, -1, 1,
                    "You are running Windows 95\n\rversion  4.0 Build 950\n\rand your Windows is running in \n\r"
                    "Safe Mode.\n\rWindows Debugging Mode in operation\n\r"
                    "This machine is too slow to run Windows effectively.\n\r"},
            {"failed version call leaves zeros", 2, 4, 0, 1381, true, 0, 0, 0,
                    "version  0.0 Build 0\n\rand your Windows is running in \n\rNormal Mode.\n\r"},
            {"version fields read as signed numbers", 0, 0xFFFFFFFF, 0x80000000, 0xFFFFFFFF, false, 0, 0, 0,
                    "version  -1.-2147483648 Build 65535\n\rand your Windows is running in \n\rNormal Mode.\n\r"},
    }};
}
