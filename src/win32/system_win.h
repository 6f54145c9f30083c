#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "winapi/system_api.h"

namespace vantrel::win32
{
    // The four figures of GetDiskFreeSpaceA.
    struct DiskFreeFigures
    {
        std::uint32_t sectorsPerCluster = 0;
        std::uint32_t bytesPerSector = 0;
        std::uint32_t freeClusters = 0;
        std::uint32_t totalClusters = 0;
    };

    // The figures for a count of free bytes that the classic call's 32-bit cluster counts
    // cannot hold: the drive's own cluster, doubled until the free clusters fit 32 bits, and
    // the free bytes in whole clusters of it; the total at least as large as the free bytes.
    // Nothing for a cluster of 0 bytes or one too large for the figures.
    std::optional<DiskFreeFigures> splitFreeBytes(DiskFreeFigures classic, std::uint64_t freeBytes);

    // The system layer of Windows: each call goes straight to the Windows call of the same
    // name, or to the run-time's drive and directory calls. Creating it turns off the
    // system's "insert a disk" dialog for the process (SetErrorMode), so that a drive with no
    // disk fails its call instead.
    class WindowsSystem final : public winapi::SystemApi
    {
    public:
        WindowsSystem();

        // The classic call's figures, unless their product falls short of the free bytes
        // GetDiskFreeSpaceExA gives the caller (a volume with more clusters than 32 bits can
        // count): then those bytes, split by splitFreeBytes.
        std::int32_t GetDiskFreeSpaceA(const char *rootPath, std::uint32_t *sectorsPerCluster,
                std::uint32_t *bytesPerSector, std::uint32_t *numberOfFreeClusters,
                std::uint32_t *totalNumberOfClusters) override;
        // A letter and colon is asked for as the root of that drive ("c:" as "c:\").
        std::uint32_t GetDriveTypeA(const char *rootPathName) override;
        std::int32_t GetVersionExA(winapi::OSVERSIONINFO *versionInformation) override;
        std::int32_t GetSystemMetrics(std::int32_t index) override;
        // The logical drives; a drive with a volume label (a network drive: its share) shows
        // it in brackets. Removable drives are listed by letter only, so that listing never
        // spins up a diskette drive. A kept drive that has gone shows its last entry.
        std::vector<std::string> driveList(char keepListed) override;
        // The drive of the current directory; c: when that is a network path.
        char currentDrive() override;
        winapi::CallStatus changeDrive(char letter) override;
        winapi::CallStatus changeDirectory(std::string_view path) override;
        std::optional<std::string> currentDirectory() override;

    private:
        std::array<std::string, 26> m_lastEntries;
    };
}
