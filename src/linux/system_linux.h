#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "linux/drive_letters.h"
#include "linux/drive_worker.h"
#include "linux/system_facts.h"
#include "winapi/system_api.h"

namespace vantrel::linuxapi
{
    // A free-space figure in the form of GetDiskFreeSpaceA.
    struct DiskFreeSplit
    {
        std::uint32_t sectorsPerCluster = 0;
        std::uint32_t bytesPerSector = 0;
        std::uint32_t freeClusters = 0;
        std::uint32_t totalClusters = 0;
    };

    // Splits statvfs figures: bytes per sector 512 where the fragment size is a multiple of
    // 512, else the fragment size; one fragment per cluster, so the product is exactly the
    // free bytes. Only where the free fragments do not fit 32 bits does the cluster grow (by
    // powers of two) and the figure round down to a whole cluster; the total is capped at the
    // largest 32-bit count. Nothing for a fragment size of 0 or one no cluster can hold.
    std::optional<DiskFreeSplit> splitFreeSpace(
            std::uint64_t fragmentSize, std::uint64_t freeFragments, std::uint64_t totalFragments);

    // What the Linux system layer reads, replaceable for tests. Empty members take the
    // running system's.
    struct LinuxSystemSources
    {
        // The mountinfo text when it is first asked for or has changed, else nothing.
        std::function<std::optional<std::string>()> mountTable;
        RemovableProbe removable;
        VisitFunction visit;
        std::function<std::string()> kernelRelease;
        std::function<SystemFacts()> facts;
        DriveWorker::Timing timing;
    };

    // The system layer of Linux: mounted filesystems appear as drive letters, and every call
    // that touches a drive runs on the drive's own worker thread, so a drive that stops
    // answering never holds up the caller for longer than the answer wait.
    class LinuxSystem final : public winapi::SystemApi
    {
    public:
        explicit LinuxSystem(LinuxSystemSources sources = {});
        ~LinuxSystem() override;
        LinuxSystem(const LinuxSystem &) = delete;
        LinuxSystem &operator=(const LinuxSystem &) = delete;
        LinuxSystem(LinuxSystem &&) = delete;
        LinuxSystem &operator=(LinuxSystem &&) = delete;

        std::int32_t GetDiskFreeSpaceA(const char *rootPath, std::uint32_t *sectorsPerCluster,
                std::uint32_t *bytesPerSector, std::uint32_t *numberOfFreeClusters,
                std::uint32_t *totalNumberOfClusters) override;
        // The free fragments times the fragment size, exact where GetDiskFreeSpaceA's split
        // into 32-bit clusters rounds down (beyond 16 TiB).
        std::optional<std::uint64_t> freeBytesOfCurrentDrive() override;
        std::uint32_t GetDriveTypeA(const char *rootPathName) override;
        std::int32_t GetVersionExA(winapi::OSVERSIONINFO *versionInformation) override;
        std::int32_t GetSystemMetrics(std::int32_t index) override;
        std::vector<std::string> driveList(char keepListed) override;
        // The listed drive whose mount point is the longest leading part of the process's
        // current directory; c: where none is.
        char currentDrive() override;
        winapi::CallStatus changeDrive(char letter) override;
        winapi::CallStatus changeDirectory(std::string_view path) override;
        // The directory the last visit entered, as the program shows it; before the first
        // visit the process's own.
        std::optional<std::string> currentDirectory() override;

    private:
        void refreshMounts();
        DriveWorker &workerFor(char letter);

        // The measuring thread and the user-interface thread both call in.
        std::mutex m_mutex;
        LinuxSystemSources m_sources;
        DriveLetters m_letters;
        std::array<std::unique_ptr<DriveWorker>, 26> m_workers;
        char m_selected = 0;
        bool m_visited = false;
        std::optional<VisitResult> m_visit;
        std::optional<SystemFacts> m_facts;
    };

    // The system layer of this process, made on first use and never destroyed: a measuring
    // thread stuck in a drive call is not waited for and may return from it at any time, even
    // while the program ends.
    LinuxSystem &processSystem();
}
