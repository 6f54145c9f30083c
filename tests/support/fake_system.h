#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "winapi/system_api.h"

namespace vantrel::test
{
    // One drive of the fake system.
    struct FakeDrive
    {
        std::string label;   // shown in brackets in the drive list
        std::uint32_t type = winapi::DRIVE_FIXED;
        std::uint32_t sectorsPerCluster = 8;
        std::uint32_t bytesPerSector = 512;
        std::uint32_t freeClusters = 25000;
        std::uint32_t totalClusters = 100000;
        winapi::CallStatus changeStatus = winapi::CallStatus::Ok;   // Failed: not ready
        bool queryFails = false;                                    // GetDiskFreeSpaceA returns 0
        std::optional<std::uint64_t> freeBytes;   // a count beyond the cluster figures, for the 64-bit query
        std::string root;                         // current directory at its root; "X:\" when empty
    };

    // A scriptable system for tests: drives, version record and metrics are set by the test,
    // and every call is counted so a test can see which calls a tick made.
    class FakeSystem final : public winapi::SystemApi
    {
    public:
        struct Calls
        {
            int getDiskFreeSpace = 0;
            int getDriveType = 0;
            int getVersionEx = 0;
            int getSystemMetrics = 0;
            int changeDrive = 0;
            int changeDirectory = 0;
            int currentDirectory = 0;
            int freeBytesIfUnchanged = 0;
        };

        FakeDrive &addDrive(char letter, FakeDrive drive = {});
        FakeDrive &drive(char letter);
        void removeDrive(char letter);

        winapi::OSVERSIONINFO version {};
        bool versionFails = false;
        std::map<std::int32_t, std::int32_t> metrics;
        Calls calls;
        // Runs inside each free-space query, before it answers: what happens while a drive is asked.
        std::function<void()> whileAsked;
        // Set: the current drive answers its free bytes alone while nothing else changes, as a
        // layer that watches its mounts does.
        bool knowsChanges = false;

        std::int32_t GetDiskFreeSpaceA(const char *rootPath, std::uint32_t *sectorsPerCluster,
                std::uint32_t *bytesPerSector, std::uint32_t *numberOfFreeClusters,
                std::uint32_t *totalNumberOfClusters) override;
        std::optional<std::uint64_t> freeBytesOfCurrentDrive() override;
        std::optional<std::uint64_t> freeBytesIfUnchanged(char letter) override;
        std::uint32_t GetDriveTypeA(const char *rootPathName) override;
        std::int32_t GetVersionExA(winapi::OSVERSIONINFO *versionInformation) override;
        std::int32_t GetSystemMetrics(std::int32_t index) override;
        std::vector<std::string> driveList(char keepListed) override;
        char currentDrive() override;
        winapi::CallStatus changeDrive(char letter) override;
        winapi::CallStatus changeDirectory(std::string_view path) override;
        std::optional<std::string> currentDirectory() override;

    private:
        const FakeDrive *find(char letter) const;

        std::map<char, FakeDrive> m_drives;
        char m_currentDrive = 0;
    };
}
