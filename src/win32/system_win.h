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
    // The system layer of Windows: each call goes straight to the Windows call of the same
    // name, or to the run-time's drive and directory calls. Creating it turns off the
    // system's "insert a disk" dialog for the process (SetErrorMode), so that a drive with no
    // disk fails its call instead.
    class WindowsSystem final : public winapi::SystemApi
    {
    public:
        WindowsSystem();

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
