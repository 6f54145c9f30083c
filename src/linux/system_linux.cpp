#include "linux/system_linux.h"

#include <limits>
#include <utility>
#include <vector>

#include "linux/block_device.h"
#include "linux/mount_table.h"
#include "winapi/drive_letter.h"

namespace vantrel::linuxapi
{
    namespace
    {
        using Clock = std::chrono::steady_clock;

        constexpr std::uint64_t MaxCount = std::numeric_limits<std::uint32_t>::max();
        constexpr int EnterTries = 3;
        constexpr int LongestReadGaps = 16;

        // Nothing where the figures are missing or their product does not fit 64 bits.
        std::optional<std::uint64_t> freeBytesOf(const std::optional<FreeSpaceFigures> &figures)
        {
            if (!figures)
                return std::nullopt;
            if ((figures->fragmentSize != 0)
                    && (figures->freeFragments > std::numeric_limits<std::uint64_t>::max() / figures->fragmentSize))
                return std::nullopt;
            return figures->freeFragments * figures->fragmentSize;
        }

        LinuxSystemSources withDefaults(LinuxSystemSources sources)
        {
            if (!sources.mounts)
                sources.mounts = std::make_shared<LiveMountTable>();
            if (!sources.removable)
                sources.removable = sysfsRemovableProbe();
            if (!sources.calls)
                sources.calls = std::make_shared<SystemDriveCalls>();
            if (!sources.kernel)
                sources.kernel = runningKernel;
            if (!sources.facts)
                sources.facts = [] { return readSystemFacts(); };
            if (!sources.clock)
                sources.clock = [] { return Clock::now(); };
            return sources;
        }

        // A descriptor of a mount point, closed once no call uses it any more: a call stuck on
        // it keeps it, so its number is never another file's meanwhile.
        class PlaceDescriptor final
        {
        public:
            PlaceDescriptor(std::shared_ptr<DriveCalls> calls, int descriptor)
                : m_calls(std::move(calls))
                , m_descriptor(descriptor)
            { }
            ~PlaceDescriptor()
            {
                m_calls->closePlace(m_descriptor);
            }
            PlaceDescriptor(const PlaceDescriptor &) = delete;
            PlaceDescriptor &operator=(const PlaceDescriptor &) = delete;
            PlaceDescriptor(PlaceDescriptor &&) = delete;
            PlaceDescriptor &operator=(PlaceDescriptor &&) = delete;

            int descriptor() const
            {
                return m_descriptor;
            }

        private:
            const std::shared_ptr<DriveCalls> m_calls;
            const int m_descriptor;
        };
    }

    // The measured drive: its mount held open, and what is known of the current directory.
    struct LinuxSystem::Held
    {
        char letter = 0;
        std::string mountPoint;
        std::uint64_t mountId = 0;
        std::shared_ptr<const PlaceDescriptor> place;
        bool entered = false;
        std::uint64_t enteredAt = 0;     // the count of enters right after this drive's own
        std::uint64_t directoryOf = 0;   // the table read the directory text belongs to
        std::string directory;           // as the program shows it
    };

    std::optional<DiskFreeSplit> splitFreeSpace(
            std::uint64_t fragmentSize, std::uint64_t freeFragments, std::uint64_t totalFragments)
    {
        if ((fragmentSize == 0) || (fragmentSize > MaxCount))
            return std::nullopt;
        const std::uint64_t bytesPerSector = ((fragmentSize % 512) == 0) ? 512 : fragmentSize;
        std::uint64_t fragmentsPerCluster = 1;
        while ((freeFragments / fragmentsPerCluster) > MaxCount)
            fragmentsPerCluster *= 2;
        const std::uint64_t sectorsPerCluster = (fragmentSize / bytesPerSector) * fragmentsPerCluster;
        if (sectorsPerCluster > MaxCount)
            return std::nullopt;
        return DiskFreeSplit {static_cast<std::uint32_t>(sectorsPerCluster), static_cast<std::uint32_t>(bytesPerSector),
                static_cast<std::uint32_t>(freeFragments / fragmentsPerCluster),
                static_cast<std::uint32_t>(std::min(totalFragments / fragmentsPerCluster, MaxCount))};
    }

    LinuxSystem::LinuxSystem(LinuxSystemSources sources)
        : m_sources(withDefaults(std::move(sources)))
        , m_letters(m_sources.removable)
    {
        // The drive the program starts on: listed where it is mounted, and given a letter first.
        m_letters.setStartDirectory(m_sources.calls->workingDirectory().value_or(std::string {}));
        m_letters.update({});
        const std::lock_guard lock(m_mutex);
        readMounts();
    }

    LinuxSystem::~LinuxSystem() = default;

    bool LinuxSystem::readMounts()
    {
        const Clock::time_point now = m_sources.clock();
        const std::optional<std::string> text = m_sources.mounts->readIfChanged();
        if (text)
        {
            m_letters.update(parseMountInfo(*text), m_selected);
            ++m_tableReads;
        }
        // A change soon after the last read is part of a storm: the next read waits twice as
        // long, up to its longest gap; after a quiet spell the gaps start short again.
        const Clock::duration shortest = m_sources.tableReadGap;
        if (text && ((now - m_lastRead) < (2 * std::max(m_readGap, shortest))))
            m_readGap = std::min(std::max(2 * m_readGap, shortest), LongestReadGaps * shortest);
        else
            m_readGap = shortest;
        m_lastRead = now;
        return text.has_value();
    }

    // The current directory is the held drive's unless something changed it since this drive
    // was entered: a late enter of a call given up as stuck, or one still under way.
    bool LinuxSystem::enterAgainIfLeft(Lock &lock)
    {
        if (m_held->entered && (m_entering == 0) && (m_enters == m_held->enteredAt))
            return true;
        const std::thread::id me = std::this_thread::get_id();
        const std::shared_ptr<const PlaceDescriptor> place = m_held->place;
        ++m_entering;
        lock.unlock();
        const bool entered = m_sources.calls->enter(place->descriptor());
        lock.lock();
        --m_entering;
        ++m_enters;
        if ((m_measurer != me) || !m_held || (m_held->place != place))
            return false;
        m_held->entered = entered;
        m_held->enteredAt = m_enters;
        return entered;
    }

    std::optional<FreeSpaceFigures> LinuxSystem::heldFigures()
    {
        Lock lock(m_mutex);
        if (!m_held || !m_held->entered)
            return std::nullopt;
        const std::shared_ptr<const PlaceDescriptor> place = m_held->place;
        lock.unlock();
        return m_sources.calls->figures(place->descriptor());
    }

    std::int32_t LinuxSystem::GetDiskFreeSpaceA(const char *rootPath, std::uint32_t *sectorsPerCluster,
            std::uint32_t *bytesPerSector, std::uint32_t *numberOfFreeClusters, std::uint32_t *totalNumberOfClusters)
    {
        char selected = 0;
        {
            const std::lock_guard lock(m_mutex);
            selected = m_selected;
        }
        // Only the current drive is measured: by its root "\" or by its own letter.
        const bool currentRoot = (rootPath == nullptr) || (rootPath[0] == '\0') || (rootPath[0] == '\\')
                || ((winapi::driveLetter(rootPath[0]) == selected) && (rootPath[1] == ':'));
        if (!currentRoot)
            return 0;
        const std::optional<FreeSpaceFigures> figures = heldFigures();
        if (!figures)
            return 0;
        const std::optional<DiskFreeSplit> split =
                splitFreeSpace(figures->fragmentSize, figures->freeFragments, figures->totalFragments);
        if (!split)
            return 0;
        *sectorsPerCluster = split->sectorsPerCluster;
        *bytesPerSector = split->bytesPerSector;
        *numberOfFreeClusters = split->freeClusters;
        *totalNumberOfClusters = split->totalClusters;
        return 1;
    }

    std::optional<std::uint64_t> LinuxSystem::freeBytesOfCurrentDrive()
    {
        return freeBytesOf(heldFigures());
    }

    std::optional<std::uint64_t> LinuxSystem::freeBytesIfUnchanged(char letter)
    {
        Lock lock(m_mutex);
        if (!m_held || (m_held->letter != letter) || (m_selected != letter) || !m_held->entered || (m_entering != 0)
                || (m_enters != m_held->enteredAt) || (m_held->directoryOf != m_tableReads)
                || (m_measurer != std::this_thread::get_id()) || m_sources.mounts->changed())
            return std::nullopt;
        const std::shared_ptr<const PlaceDescriptor> place = m_held->place;
        lock.unlock();
        return freeBytesOf(m_sources.calls->figures(place->descriptor()));
    }

    // Answered from the mount table as it was last read.
    std::uint32_t LinuxSystem::GetDriveTypeA(const char *rootPathName)
    {
        if ((rootPathName == nullptr) || (rootPathName[0] == '\0'))
            return winapi::DRIVE_NO_ROOT_DIR;
        const std::lock_guard lock(m_mutex);
        const LetterDrive *drive = m_letters.drive(rootPathName[0]);
        return ((drive == nullptr) || !drive->mounted) ? winapi::DRIVE_NO_ROOT_DIR : drive->type;
    }

    // The running kernel's version (kernelVersion()): platform id 0, major, minor and build.
    std::int32_t LinuxSystem::GetVersionExA(winapi::OSVERSIONINFO *versionInformation)
    {
        if ((versionInformation == nullptr)
                || (versionInformation->dwOSVersionInfoSize != sizeof(winapi::OSVERSIONINFO)))
            return 0;
        const KernelVersion version = kernelVersion(m_sources.kernel());
        *versionInformation = winapi::OSVERSIONINFO {};
        versionInformation->dwOSVersionInfoSize = sizeof(winapi::OSVERSIONINFO);
        versionInformation->dwMajorVersion = version.major;
        versionInformation->dwMinorVersion = version.minor;
        versionInformation->dwBuildNumber = version.build;
        versionInformation->dwPlatformId = winapi::VER_PLATFORM_WIN32s;
        return 1;
    }

    // From the kernel's command line, its build and the machine's size (systemMetric()); read
    // once, as they do not change while the system runs.
    std::int32_t LinuxSystem::GetSystemMetrics(std::int32_t index)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_facts)
            m_facts = m_sources.facts();
        return systemMetric(index, *m_facts);
    }

    // Opening the list reads the table whenever it changed, however recently it was read.
    std::vector<std::string> LinuxSystem::driveList(char keepListed)
    {
        const std::lock_guard lock(m_mutex);
        readMounts();
        return m_letters.entries(keepListed);
    }

    char LinuxSystem::currentDrive()
    {
        const std::optional<std::string> directory = m_sources.calls->workingDirectory();
        const std::lock_guard lock(m_mutex);
        readMounts();
        return directory ? m_letters.driveOfPath(*directory) : 'c';
    }

    winapi::CallStatus LinuxSystem::changeDrive(char letter)
    {
        letter = winapi::driveLetter(letter).value_or('\0');
        const std::thread::id me = std::this_thread::get_id();
        Lock lock(m_mutex);
        m_measurer = me;
        m_selected = letter;
        m_visited = true;
        if (m_sources.mounts->changed() && ((m_sources.clock() - m_lastRead) >= m_readGap))
            readMounts();

        // The drive is the filesystem its place shows now. A place opened afresh is held once
        // the table names its mount there.
        std::shared_ptr<const PlaceDescriptor> opened;
        std::uint64_t openedMount = 0;
        bool asked = false;
        bool readNow = false;   // the table was read in this call, however recently it was before
        for (;;)
        {
            // The table decides: a place whose filesystem is gone is not measured, even where its
            // folder is left behind. A table that lags behind a change is read first.
            const LetterDrive *drive = m_letters.drive(letter);
            if (((drive == nullptr) || !drive->mounted) && !readNow && m_sources.mounts->changed())
            {
                readNow = true;
                readMounts();
                continue;
            }
            if ((drive == nullptr) || !drive->mounted)
            {
                m_held.reset();
                return winapi::CallStatus::Failed;
            }
            const std::uint64_t mountId = drive->mount.mountId;
            const std::string mountPoint = drive->mount.mountPoint;
            if (m_held
                    && ((m_held->letter != letter) || (m_held->mountId != mountId)
                            || (m_held->mountPoint != mountPoint)))
                m_held.reset();
            if (opened && ((mountId == 0) || (openedMount == mountId)))
            {
                m_held = std::make_unique<Held>();
                m_held->letter = letter;
                m_held->mountPoint = mountPoint;
                m_held->mountId = mountId;
                m_held->place = std::move(opened);
                break;
            }
            // The kernel told of a change the table does not show yet: the place is asked which
            // mount it shows now. A filesystem mounted over the drive, or one lazily unmounted
            // from above it, is another drive than the held descriptor's, which would go on
            // answering for it.
            if (m_held && !asked && (mountId != 0) && m_sources.mounts->changed())
            {
                asked = true;
                lock.unlock();
                const std::uint64_t shown = m_sources.calls->mountIdAt(mountPoint);
                lock.lock();
                if (m_measurer != me)
                    return winapi::CallStatus::Failed;
                if (m_held && (m_held->mountId != shown))
                    m_held.reset();
                continue;
            }
            if (m_held)
                break;
            if (opened)
            {
                // Read again, the table still names another mount there.
                return winapi::CallStatus::Failed;
            }

            // The place must hold its own mount, not the filesystem below a folder left behind.
            lock.unlock();
            const int descriptor = m_sources.calls->openPlace(mountPoint);
            std::shared_ptr<const PlaceDescriptor> place;
            if (descriptor >= 0)
                place = std::make_shared<const PlaceDescriptor>(m_sources.calls, descriptor);
            const std::uint64_t shown = place ? m_sources.calls->mountIdOf(place->descriptor()) : 0;
            lock.lock();
            if (m_measurer != me)
                return winapi::CallStatus::Failed;
            if (!place)
            {
                m_held.reset();
                return winapi::CallStatus::Failed;
            }
            opened = std::move(place);
            openedMount = shown;
            if ((mountId != 0) && (shown != mountId) && !readNow)
            {
                // The place shows another mount than the table as last read: the table is read
                // now, so that the line follows the change at once.
                readNow = true;
                readMounts();
            }
        }

        // The system names the root it entered as the table does, unless a late enter of a
        // given-up call came in between: then the drive is entered and asked again.
        for (int tries = 1;; ++tries)
        {
            if (!enterAgainIfLeft(lock))
                return winapi::CallStatus::Failed;
            if (m_held->directoryOf == m_tableReads)
                return winapi::CallStatus::Ok;
            lock.unlock();
            const std::optional<std::string> directory = m_sources.calls->workingDirectory();
            lock.lock();
            if ((m_measurer != me) || !m_held || !directory)
                return winapi::CallStatus::Failed;
            if ((*directory == m_held->mountPoint) || (tries == EnterTries))
            {
                m_held->directory = displayPath(*directory);
                m_held->directoryOf = m_tableReads;
                return winapi::CallStatus::Ok;
            }
            m_held->entered = false;
        }
    }

    // Only the root "\" is known: the change of drive entered it, or failed to.
    winapi::CallStatus LinuxSystem::changeDirectory(std::string_view path)
    {
        const std::lock_guard lock(m_mutex);
        return ((path == "\\") && m_held && m_held->entered) ? winapi::CallStatus::Ok : winapi::CallStatus::Failed;
    }

    // The last call of a measurement: should a late enter have taken the process elsewhere
    // meanwhile, the measured drive's root is entered again, so that it is the current
    // directory when the measurement is done.
    std::optional<std::string> LinuxSystem::currentDirectory()
    {
        Lock lock(m_mutex);
        if (!m_visited)
        {
            lock.unlock();
            const std::optional<std::string> directory = m_sources.calls->workingDirectory();
            return directory ? std::optional<std::string>(displayPath(*directory)) : std::nullopt;
        }
        if (!m_held || !m_held->entered)
            return std::nullopt;
        if ((m_measurer == std::this_thread::get_id()) && !enterAgainIfLeft(lock))
            return std::nullopt;
        return m_held->directory;
    }

    LinuxSystem &processSystem()
    {
        static LinuxSystem *const system = new LinuxSystem;
        return *system;
    }
}
