// The core against the real Windows calls (run under Wine here, whose C: is a fixed drive
// in the Wine prefix).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "about/system_report.h"
#include "measure/drive_type.h"
#include "measure/free_space.h"
#include "win32/system_win.h"
#include "winapi/records.h"
#include "winapi/system_api.h"

// Last: the platform's macros would rewrite the names of our records and constants, so
// below, SM_* and VER_* are its own (of the same values).
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef OSVERSIONINFO

using namespace vantrel;

namespace
{
    // A binary megabyte as a double, so that dividing a byte count by it keeps the fraction that
    // the two-decimal comparison needs.
    constexpr double Megabyte = 1024.0 * 1024.0;

    // Each test gets a new fixture and so its own system object, but the current drive and
    // directory belong to the process and outlive it. Tests that depend on them therefore set them
    // first.
    class WindowsCalls : public testing::Test
    {
    protected:
        // A letter with no drive behind it: the last one the drive list does not show.
        char freeLetter()
        {
            // Zero means that no drive has to be kept in the list, so the entries are just the
            // drives found.
            const std::vector<std::string> entries = m_api->driveList(0);
            // Runs from z down to d, so C: is never the answer. With c: and z: listed the result
            // is 'y'; with d to z all taken it is 0, which callers must rule out before building a
            // path from it.
            for (char letter = 'z'; letter > 'c'; --letter)
            {
                // The first character is enough, since an entry is "c:" with or without a label
                // after it.
                const bool listed = std::any_of(entries.begin(), entries.end(),
                        [letter](const std::string &entry) { return entry.front() == letter; });
                if (!listed)
                    return letter;
            }
            return 0;
        }

        // Free bytes of C: for this user, in the form of the extended call.
        static double freeMegabytesEx()
        {
            // The first output counts the bytes available to the calling user, so quotas are
            // respected. The check is an EXPECT because the ASSERT macros return without a value
            // and cannot stand in a function that returns one; after a failure the result is 0.
            ULARGE_INTEGER available {};
            EXPECT_NE(::GetDiskFreeSpaceExA("C:\\", &available, nullptr, nullptr), 0);
            return static_cast<double>(available.QuadPart) / Megabyte;
        }

        // Held through the interface, so the tests call it just as the core does.
        std::unique_ptr<winapi::SystemApi> m_api = std::make_unique<win32::WindowsSystem>();
    };

    TEST_F(WindowsCalls, EmptyDrivesFailInsteadOfAsking)
    {
        // With this flag a call on a drive without a medium returns an error to the caller;
        // otherwise Windows may put up a message box and hold the call until somebody answers.
        EXPECT_NE(::GetErrorMode() & SEM_FAILCRITICALERRORS, 0U);
    }

    TEST_F(WindowsCalls, DriveListShowsTheLogicalDrives)
    {
        const std::vector<std::string> entries = m_api->driveList(0);
        ASSERT_FALSE(entries.empty());
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
        for (const std::string &entry : entries)
        {
            // Must stop the test on failure, because the next checks read the first two
            // characters.
            ASSERT_GE(entry.size(), 2U) << entry;
            EXPECT_TRUE((entry[0] >= 'a') && (entry[0] <= 'z') && (entry[1] == ':')) << entry;
            // Bit 0 stands for A:, so 'c' gives 1 << 2 = 4.
            const DWORD bit = DWORD {1} << (entry[0] - 'a');
            EXPECT_NE(::GetLogicalDrives() & bit, 0U) << entry;
            if (entry.size() > 2)
            {
                EXPECT_TRUE(entry.starts_with(std::string {entry[0]} + ": [") && entry.ends_with("]")) << entry;
            }
        }
        // C: shows its volume label (the test script gives Wine's C: one).
        char label[MAX_PATH + 1] = {};
        ASSERT_NE(::GetVolumeInformationA("C:\\", label, sizeof(label), nullptr, nullptr, nullptr, nullptr, 0), 0);
        // C: comes first in the sorted list as long as neither a: nor b: is listed. A label DATA
        // must give "c: [DATA]", an empty one plain "c:" without brackets.
        EXPECT_EQ(entries.front(), (label[0] == '\0') ? std::string {"c:"} : "c: [" + std::string {label} + "]");
    }

    TEST_F(WindowsCalls, DriveListKeepsTheChosenDrive)
    {
        const char letter = freeLetter();
        ASSERT_NE(letter, 0);
        const std::vector<std::string> kept = m_api->driveList(letter);
        // The braces build a two-character string from the letter and the colon; parentheses would
        // choose the constructor that takes a repeat count.
        EXPECT_NE(std::find(kept.begin(), kept.end(), std::string {letter, ':'}), kept.end());
        EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
        // Exactly one entry more: the kept drive is added once and pushes no other out.
        EXPECT_EQ(kept.size(), m_api->driveList(0).size() + 1);
    }

    TEST_F(WindowsCalls, DriveTypeNameAsksTheSystem)
    {
        const std::string c = m_api->driveList(0).front();
        EXPECT_EQ(measure::DriveTypeName("c:", *m_api), "Fixed");
        EXPECT_EQ(measure::DriveTypeName(c, *m_api), "Fixed");
        // The label here is made up, which shows that text after the drive letter does not affect
        // the answer.
        EXPECT_EQ(measure::DriveTypeName("c: [label]", *m_api), "Fixed");
        const char letter = freeLetter();
        ASSERT_NE(letter, 0);
        EXPECT_EQ(measure::DriveTypeName(std::string {letter, ':'}, *m_api), "Unknown");
    }

    TEST_F(WindowsCalls, DriveAndDirectoryChangeToTheRoot)
    {
        // The drive goes first, because "\\" means the root of whichever drive is current.
        ASSERT_EQ(m_api->changeDrive('c'), winapi::CallStatus::Ok);
        EXPECT_EQ(m_api->currentDrive(), 'c');
        ASSERT_EQ(m_api->changeDirectory("\\"), winapi::CallStatus::Ok);
        EXPECT_EQ(m_api->currentDirectory(), std::optional<std::string> {"C:\\"});
        // A failed change must leave the directory where it was, which the next line checks.
        EXPECT_EQ(m_api->changeDirectory("\\no such folder\\"), winapi::CallStatus::Failed);
        EXPECT_EQ(m_api->currentDirectory(), std::optional<std::string> {"C:\\"});
    }

    // A drive or directory that is already the current one is not changed again, but a folder
    // of the drive is no root.
    TEST_F(WindowsCalls, TheRootIsReachedFromAFolderOfTheDrive)
    {
        ASSERT_EQ(m_api->changeDrive('c'), winapi::CallStatus::Ok);
        ASSERT_EQ(m_api->changeDirectory("\\windows"), winapi::CallStatus::Ok);
        EXPECT_EQ(m_api->changeDrive('c'), winapi::CallStatus::Ok);
        EXPECT_EQ(m_api->currentDirectory(), std::optional<std::string> {"C:\\windows"});
        ASSERT_EQ(m_api->changeDirectory("\\"), winapi::CallStatus::Ok);
        EXPECT_EQ(m_api->currentDirectory(), std::optional<std::string> {"C:\\"});
        ASSERT_EQ(m_api->changeDirectory("\\"), winapi::CallStatus::Ok);
        EXPECT_EQ(m_api->currentDirectory(), std::optional<std::string> {"C:\\"});
    }

    TEST_F(WindowsCalls, MissingDriveTakesTheErrorPath)
    {
        // A known starting drive, so that the later check can tell that the failed change did not
        // move it.
        ASSERT_EQ(m_api->changeDrive('c'), winapi::CallStatus::Ok);
        const char letter = freeLetter();
        ASSERT_NE(letter, 0);
        EXPECT_EQ(m_api->changeDrive(letter), winapi::CallStatus::Failed);
        EXPECT_EQ(m_api->currentDrive(), 'c');

        // Marker values: if the failing call leaves all four alone they still add up to 28, while
        // clearing one of them would give 21.
        std::uint32_t values[4] = {7, 7, 7, 7};
        const std::string root {letter, ':', '\\'};
        EXPECT_EQ(m_api->GetDiskFreeSpaceA(root.c_str(), &values[0], &values[1], &values[2], &values[3]), 0);
        EXPECT_EQ(values[0] + values[1] + values[2] + values[3], 28U);

        const measure::Measurement result =
                measure::measureFreeSpace(measure::Unit::MegaBytes, std::string {letter, ':'}, *m_api, {});
        EXPECT_EQ(result.outcome, measure::Measurement::Outcome::Failed);
    }

    TEST_F(WindowsCalls, MeasurementOfCAgreesWithTheExtendedCall)
    {
        // The host's free space may change between the calls (other programs write to it),
        // so the figure must lie between the extended call's answers before and after it;
        // a change that goes and comes back between them is met by measuring again.
        const std::string prefix = "Free on Fixed C:\\ = ";
        const std::string suffix = " MB";
        std::string line;
        bool agrees = false;
        // Stops at the first attempt that agrees and gives up after three.
        for (int attempt = 0; (attempt < 3) && !agrees; ++attempt)
        {
            const double before = freeMegabytesEx();
            const measure::Measurement result = measure::measureFreeSpace(measure::Unit::MegaBytes, "c:", *m_api, {});
            const double after = freeMegabytesEx();
            ASSERT_EQ(result.outcome, measure::Measurement::Outcome::Line);
            line = result.line;
            ASSERT_TRUE(line.starts_with(prefix) && line.ends_with(suffix)) << line;

            std::string figure = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
            // The grouping commas must go, since std::stod stops at the first one and would read
            // 1,234.56 as 1.
            std::erase(figure, ',');
            const double measured = std::stod(figure);
            // Half a hundredth for the rounding to two decimals.
            agrees = (measured >= std::min(before, after) - 0.005) && (measured <= std::max(before, after) + 0.005);
        }
        EXPECT_TRUE(agrees) << line << "; GetDiskFreeSpaceExA now says " << freeMegabytesEx() << " MB";
        EXPECT_EQ(m_api->currentDirectory(), std::optional<std::string> {"C:\\"});
    }

    // One row of the table: the drive's figures from the classic call, the free bytes from the
    // extended one, and the split expected from both, which is empty where none is possible.
    struct SplitCase
    {
        // Becomes the last part of the test's name, so it may hold only letters, digits and
        // underscores and must be unique in the table.
        const char *name;
        win32::DiskFreeFigures classic;
        std::uint64_t freeBytes;
        std::optional<win32::DiskFreeFigures> figures;
    };

    class FreeBytesSplit : public testing::TestWithParam<SplitCase>
    { };

    TEST_P(FreeBytesSplit, KeepsTheDrivesClusterUntilTheCountOverflows)
    {
        const std::optional<win32::DiskFreeFigures> figures =
                win32::splitFreeBytes(GetParam().classic, GetParam().freeBytes);
        // Both must be present or both empty before either is dereferenced; the early return then
        // ends the empty cases.
        ASSERT_EQ(figures.has_value(), GetParam().figures.has_value());
        if (!figures)
            return;
        EXPECT_EQ(figures->sectorsPerCluster, GetParam().figures->sectorsPerCluster);
        EXPECT_EQ(figures->bytesPerSector, GetParam().figures->bytesPerSector);
        EXPECT_EQ(figures->freeClusters, GetParam().figures->freeClusters);
        EXPECT_EQ(figures->totalClusters, GetParam().figures->totalClusters);
    }

    // The one is widened before the shift, as shifting a 32-bit int by 40 is undefined.
    constexpr std::uint64_t TiB = std::uint64_t {1} << 40;

    // In the first case 8 * 512 * 25000 is exactly 102,400,000 bytes, so the figures come back
    // unchanged. In the large cases 0xFFFFFFFF clusters of 4096 bytes are just under 16 TiB, less
    // than the 20 TiB free, so the expected total equals the free count. The last two have a
    // cluster of zero bytes, which cannot divide anything, and expect no result.
    INSTANTIATE_TEST_SUITE_P(Volumes, FreeBytesSplit,
            testing::Values(SplitCase {"fits", {8, 512, 25000, 30000}, 102400000, {{8, 512, 25000, 30000}}},
                    // 20 TiB free in 4 KiB clusters is 5,368,709,120 clusters: the cluster doubles,
                    // and the total is never less than the free space.
                    SplitCase {"twenty_tebibytes", {8, 512, 0xFFFFFFFF, 0xFFFFFFFF}, 20 * TiB,
                            {{16, 512, 2684354560, 2684354560}}},
                    // A part of a cluster is no free cluster.
                    SplitCase {"part_of_a_cluster", {8, 512, 0xFFFFFFFF, 0xFFFFFFFF}, 20 * TiB + 4095,
                            {{16, 512, 2684354560, 2684354560}}},
                    SplitCase {"no_cluster", {0, 512, 0, 0}, TiB, std::nullopt},
                    SplitCase {"no_sector", {8, 0, 0, 0}, TiB, std::nullopt}),
            [](const testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

    TEST_F(WindowsCalls, VersionRecordIsTheSystemsRecord)
    {
        // Five 32-bit fields and 128 characters make 20 + 128 = 148 bytes, the size of the ANSI
        // record that Windows fills.
        static_assert(sizeof(winapi::OSVERSIONINFO) == 148);
        winapi::OSVERSIONINFO version {};
        // The size must be set before the call, because Windows uses it to recognise the kind of
        // record.
        version.dwOSVersionInfoSize = 148;
        ASSERT_NE(m_api->GetVersionExA(&version), 0);
        EXPECT_EQ(version.dwOSVersionInfoSize, 148U);
        EXPECT_EQ(version.dwPlatformId, VER_PLATFORM_WIN32_NT);
        EXPECT_GE(version.dwMajorVersion, 5U);

        ::OSVERSIONINFOA system {};
        // The same question put straight to Windows, as the reference for the numbers obtained
        // through the interface.
        system.dwOSVersionInfoSize = sizeof(system);
        ASSERT_NE(::GetVersionExA(&system), 0);
        EXPECT_EQ(version.dwMajorVersion, system.dwMajorVersion);
        EXPECT_EQ(version.dwMinorVersion, system.dwMinorVersion);
        EXPECT_EQ(version.dwBuildNumber, system.dwBuildNumber);

        winapi::OSVERSIONINFO unsized {};
        // One byte short of the record: the call must refuse it and leave the zeroed version
        // fields untouched.
        unsized.dwOSVersionInfoSize = 147;
        EXPECT_EQ(m_api->GetVersionExA(&unsized), 0);
        EXPECT_EQ(unsized.dwMajorVersion, 0U);
    }

    TEST_F(WindowsCalls, ReportOfTheRunningSystem)
    {
        winapi::OSVERSIONINFO version {};
        version.dwOSVersionInfoSize = sizeof(version);
        ASSERT_NE(m_api->GetVersionExA(&version), 0);
        // The machine these tests run on started normally, on a retail Windows, not slow.
        ASSERT_EQ(m_api->GetSystemMetrics(SM_CLEANBOOT), 0);
        // These metrics are preconditions of the text expected below, so a machine that differs
        // stops the test here and not at the long string comparison.
        ASSERT_EQ(m_api->GetSystemMetrics(SM_DEBUG), 0);
        ASSERT_EQ(m_api->GetSystemMetrics(SM_SLOWMACHINE), 0);

        // Only the low 16 bits of the build number are shown, so 19045 stays 19045. The line
        // breaks are line feed first, then carriage return, and the comparison is exact.
        const std::string expected = "You are running Windows NT\n\rversion  " + std::to_string(version.dwMajorVersion)
                + "." + std::to_string(version.dwMinorVersion) + " Build "
                + std::to_string(version.dwBuildNumber & 0xFFFF)
                + "\n\rand your Windows is running in \n\rNormal Mode.\n\r";
        EXPECT_EQ(about::buildSystemReport(*m_api), expected);
    }
}
