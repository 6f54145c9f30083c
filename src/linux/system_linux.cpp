#include "linux/system_linux.h"

#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "linux/block_device.h"
#include "linux/mount_table.h"
#include "winapi/drive_letter.h"

namespace vantrel::linuxapi
{
    namespace
    {
        constexpr std::uint64_t MaxCount = std::numeric_limits<std::uint32_t>::max();

        LinuxSystemSources withDefaults(LinuxSystemSources sources)
        {
            if (!sources.mountTable)
            {
                auto file = std::make_shared<MountInfoFile>();
                sources.mountTable = [file] { return file->readIfChanged(); };
            }
            if (!sources.removable)
                sources.removable = sysfsRemovableProbe();
            if (!sources.visit)
                sources.visit = visitMountPoint;
            if (!sources.kernelRelease)
                sources.kernelRelease = runningKernelRelease;
            if (!sources.facts)
                sources.facts = [] { return readSystemFacts(); };
            return sources;
        }
    }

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
        m_letters.update({});
        refreshMounts();
    }

    // The workers' threads end by themselves (a hung one once its call returns).
    LinuxSystem::~LinuxSystem() = default;

    void LinuxSystem::refreshMounts()
    {
        if (std::optional<std::string> text = m_sources.mountTable())
            m_letters.update(parseMountInfo(*text));
    }

    DriveWorker &LinuxSystem::workerFor(char letter)
    {
        std::unique_ptr<DriveWorker> &worker = m_workers[static_cast<std::size_t>(letter - 'a')];
        if (!worker)
            worker = std::make_unique<DriveWorker>(m_sources.visit, m_sources.timing);
        return *worker;
    }

    std::int32_t LinuxSystem::GetDiskFreeSpaceA(const char *rootPath, std::uint32_t *sectorsPerCluster,
            std::uint32_t *bytesPerSector, std::uint32_t *numberOfFreeClusters, std::uint32_t *totalNumberOfClusters)
    {
        const std::lock_guard lock(m_mutex);
        // Only the current drive is measured: by its root "\" or by its own letter.
        const bool currentRoot = (rootPath == nullptr) || (rootPath[0] == '\0') || (rootPath[0] == '\\')
                || ((winapi::driveLetter(rootPath[0]) == m_selected) && (rootPath[1] == ':'));
        if (!currentRoot || !m_visit || !m_visit->entered || !m_visit->figures)
            return 0;
        const VisitFigures &figures = *m_visit->figures;
        const std::optional<DiskFreeSplit> split =
                splitFreeSpace(figures.fragmentSize, figures.freeFragments, figures.totalFragments);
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
        const std::lock_guard lock(m_mutex);
        if (!m_visit || !m_visit->entered || !m_visit->figures)
            return std::nullopt;
        const VisitFigures &figures = *m_visit->figures;
        if ((figures.fragmentSize != 0)
                && (figures.freeFragments > std::numeric_limits<std::uint64_t>::max() / figures.fragmentSize))
            return std::nullopt;
        return figures.freeFragments * figures.fragmentSize;
    }

    // Answered from the mount table as the last change of drive or drive list read it.
    std::uint32_t LinuxSystem::GetDriveTypeA(const char *rootPathName)
    {
        const std::lock_guard lock(m_mutex);
        if ((rootPathName == nullptr) || (rootPathName[0] == '\0'))
            return winapi::DRIVE_NO_ROOT_DIR;
        const LetterDrive *drive = m_letters.drive(rootPathName[0]);
        return ((drive == nullptr) || !drive->mounted) ? winapi::DRIVE_NO_ROOT_DIR : drive->type;
    }

    // The running kernel's release from uname: platform id 0, and major, minor and build
    // from its first three numbers.
    std::int32_t LinuxSystem::GetVersionExA(winapi::OSVERSIONINFO *versionInformation)
    {
        if ((versionInformation == nullptr)
                || (versionInformation->dwOSVersionInfoSize != sizeof(winapi::OSVERSIONINFO)))
            return 0;
        const KernelVersion version = parseKernelRelease(m_sources.kernelRelease());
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

    std::vector<std::string> LinuxSystem::driveList(char keepListed)
    {
        const std::lock_guard lock(m_mutex);
        refreshMounts();
        return m_letters.entries(keepListed);
    }

    char LinuxSystem::currentDrive()
    {
        const std::lock_guard lock(m_mutex);
        refreshMounts();
        const std::optional<std::string> directory = processWorkingDirectory();
        return directory ? m_letters.driveOfPath(*directory) : 'c';
    }

    winapi::CallStatus LinuxSystem::changeDrive(char letter)
    {
        const std::lock_guard lock(m_mutex);
        letter = winapi::driveLetter(letter).value_or('\0');
        refreshMounts();
        // A visit that completed late counts only for the drive it was made for.
        const bool sameDrive = (letter == m_selected);
        m_selected = letter;
        m_visited = true;
        m_visit.reset();

        // The live mount table decides: a place whose filesystem is gone is not measured,
        // even where its folder is left behind.
        const LetterDrive *drive = m_letters.drive(letter);
        if ((drive == nullptr) || !drive->mounted)
            return winapi::CallStatus::Failed;
        DriveWorker::Answer answer =
                workerFor(letter).visit({drive->mount.mountPoint, drive->mount.mountId}, sameDrive);
        if (answer.status != winapi::CallStatus::Ok)
            return answer.status;
        if (!answer.result.mounted)
            return winapi::CallStatus::Failed;
        m_visit = std::move(answer.result);
        return winapi::CallStatus::Ok;
    }

    // Only the root "\" is known: the visit of changeDrive() entered it, or failed to.
    winapi::CallStatus LinuxSystem::changeDirectory(std::string_view path)
    {
        const std::lock_guard lock(m_mutex);
        return ((path == "\\") && m_visit && m_visit->entered) ? winapi::CallStatus::Ok : winapi::CallStatus::Failed;
    }

    std::optional<std::string> LinuxSystem::currentDirectory()
    {
        const std::lock_guard lock(m_mutex);
        std::optional<std::string> directory;
        if (!m_visited)
            directory = processWorkingDirectory();
        else if (m_visit && m_visit->entered)
            directory = m_visit->directory;
        if (!directory)
            return std::nullopt;
        return displayPath(*directory);
    }

    LinuxSystem &processSystem()
    {
        static LinuxSystem *const system = new LinuxSystem;
        return *system;
    }
}
