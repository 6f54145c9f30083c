#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "linux/drive_calls.h"
#include "linux/drive_letters.h"
#include "linux/mount_watch.h"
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

    // What the Linux system layer reads and calls, replaceable for tests. Empty members take
    // the running system's.
    struct LinuxSystemSources
    {
        std::shared_ptr<MountSource> mounts;
        RemovableProbe removable;
        std::shared_ptr<DriveCalls> calls;
        std::function<KernelIdentity()> kernel;
        std::function<SystemFacts()> facts;
        // While the table keeps changing, a measurement reads it at most once in this time,
        // and while it goes on changing ever less often, down to once in 16 times this time;
        // in between, the measured drive's place is checked by its path, which costs the same
        // whatever the table's size.
        std::chrono::milliseconds tableReadGap {1000};
        // The clock of the gaps; empty: the steady clock.
        std::function<std::chrono::steady_clock::time_point()> clock;
    };

    // The system layer of Linux: mounted filesystems appear as drive letters. The measured
    // drive's mount point is held open, so that a steady measuring tick makes one system
    // call, fstatvfs of that descriptor: the mount table's change signal proves the drive
    // unchanged, the process's current directory is entered again only when something may have
    // left it, and its text is read again only after the table changed. Without the signal's
    // word the place is asked by its path which mount it shows: the drive is the filesystem
    // the place shows now, and a held descriptor of another one is dropped. The table itself
    // is read again at once when it lags behind what the place shows, and otherwise ever less
    // often while it keeps changing (tableReadGap). The measuring thread and the user-interface
    // thread both call in; no lock is held across a drive call, so a drive that stops answering
    // holds up the thread that asked it and no other, and a call given up as stuck that returns
    // late changes nothing.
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
        // While the mount table's change signal is quiet and nothing entered another directory
        // since: one fstatvfs of the held descriptor.
        std::optional<std::uint64_t> freeBytesIfUnchanged(char letter) override;
        std::uint32_t GetDriveTypeA(const char *rootPathName) override;
        std::int32_t GetVersionExA(winapi::OSVERSIONINFO *versionInformation) override;
        std::int32_t GetSystemMetrics(std::int32_t index) override;
        std::vector<std::string> driveList(char keepListed) override;
        // The listed drive whose mount point is the longest leading part of the process's
        // current directory; c: where none is.
        char currentDrive() override;
        // Holds the drive's mount point open (checking that its own mount is there) and makes
        // it the current directory.
        winapi::CallStatus changeDrive(char letter) override;
        winapi::CallStatus changeDirectory(std::string_view path) override;
        // The directory the last change of drive entered, as the program shows it; before the
        // first change the process's own.
        std::optional<std::string> currentDirectory() override;

    private:
        struct Held;
        using Lock = std::unique_lock<std::mutex>;

        // With the mutex held. Whether the table had changed.
        bool readMounts();
        bool enterAgainIfLeft(Lock &lock);
        std::optional<FreeSpaceFigures> heldFigures();

        const LinuxSystemSources m_sources;
        std::mutex m_mutex;
        DriveLetters m_letters;
        std::uint64_t m_tableReads = 0;   // reads that found the table changed
        std::chrono::steady_clock::time_point m_lastRead {};
        std::chrono::steady_clock::duration m_readGap {};   // the gap before the next read
        // The thread of the latest change of drive: a call of another one, given up as stuck,
        // no longer counts.
        std::thread::id m_measurer;
        std::uint64_t m_enters = 0;   // changes of the current directory made, by any thread
        int m_entering = 0;           // and under way
        char m_selected = 0;
        bool m_visited = false;
        std::unique_ptr<Held> m_held;
        std::optional<SystemFacts> m_facts;
    };

    // The system layer of this process, made on first use and never destroyed: a measuring
    // thread stuck in a drive call is not waited for and may return from it at any time, even
    // while the program ends.
    LinuxSystem &processSystem();
}
