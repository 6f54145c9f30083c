/*
 * Answers the system calls for drives, version and metrics from values a test has set, without
 * asking the real machine. Drives live in a map under the letter that lower() gives, and find() is
 * the lookup the queries share. changeDrive() sets m_currentDrive, on which the free-space and
 * directory calls then depend, so a test changes to a drive before it asks about the current one.
 * The calls that stand for system requests raise a counter before they look at their input, so
 * failed calls count too.
 */
#include "support/fake_system.h"

#include <cctype>
#include <stdexcept>

#include "winapi/drive_letter.h"

namespace vantrel::test
{
    namespace
    {
        // A letter that driveLetter() turns down is kept as it is, so it simply finds no drive
        // unless one was added under it.
        char lower(char letter)
        {
            return winapi::driveLetter(letter).value_or(letter);
        }
    }

    // Adding a letter again replaces the drive's whole record. The reference stays valid while
    // other drives come and go, because map nodes do not move. The new drive does not become the
    // current one.
    FakeDrive &FakeSystem::addDrive(char letter, FakeDrive drive)
    {
        return m_drives[lower(letter)] = std::move(drive);
    }

    // Throws for an unknown letter, where operator[] would quietly add a default drive.
    FakeDrive &FakeSystem::drive(char letter)
    {
        const auto it = m_drives.find(lower(letter));
        if (it == m_drives.end())
            throw std::out_of_range("no such fake drive");
        return it->second;
    }

    // m_currentDrive is left alone: if the current drive is removed, later queries about it fail
    // as for a drive that has gone.
    void FakeSystem::removeDrive(char letter)
    {
        m_drives.erase(lower(letter));
    }

    char FakeSystem::currentDrive()
    {
        // Zero means that no changeDrive() has succeeded yet. The first letter in map order is
        // then reported but not stored.
        return (m_currentDrive != 0) ? m_currentDrive : (m_drives.empty() ? 'c' : m_drives.begin()->first);
    }

    const FakeDrive *FakeSystem::find(char letter) const
    {
        const auto it = m_drives.find(lower(letter));
        return (it == m_drives.end()) ? nullptr : &it->second;
    }

    std::int32_t FakeSystem::GetDiskFreeSpaceA(const char *rootPath, std::uint32_t *sectorsPerCluster,
            std::uint32_t *bytesPerSector, std::uint32_t *numberOfFreeClusters, std::uint32_t *totalNumberOfClusters)
    {
        ++calls.getDiskFreeSpace;
        if (whileAsked)
            whileAsked();
        // A null or empty path, or one that starts with a backslash, means the current drive. This
        // is worked out after whileAsked, so a drive change made there already counts.
        const char letter = ((rootPath != nullptr) && (rootPath[0] != '\\') && (rootPath[0] != '\0')) ? rootPath[0]
                                                                                                      : m_currentDrive;
        const FakeDrive *drive = find(letter);
        if ((drive == nullptr) || drive->queryFails || (drive->changeStatus != winapi::CallStatus::Ok))
            return 0;
        *sectorsPerCluster = drive->sectorsPerCluster;
        *bytesPerSector = drive->bytesPerSector;
        *numberOfFreeClusters = drive->freeClusters;
        *totalNumberOfClusters = drive->totalClusters;
        return 1;
    }

    std::optional<std::uint64_t> FakeSystem::freeBytesOfCurrentDrive()
    {
        const FakeDrive *drive = find(m_currentDrive);
        // Without a 64-bit count the base class answers. Returning before the counter keeps this
        // function from counting that query itself.
        if ((drive == nullptr) || !drive->freeBytes)
            return SystemApi::freeBytesOfCurrentDrive();
        ++calls.getDiskFreeSpace;
        if (whileAsked)
            whileAsked();
        // Read after whileAsked, so a callback that sets queryFails makes this very query fail.
        if (drive->queryFails || (drive->changeStatus != winapi::CallStatus::Ok))
            return std::nullopt;
        return drive->freeBytes;
    }

    // Answers for the current drive alone, and only while knowsChanges is set. It has its own
    // counter and does not run whileAsked, so a test can tell it from a real query.
    std::optional<std::uint64_t> FakeSystem::freeBytesIfUnchanged(char letter)
    {
        ++calls.freeBytesIfUnchanged;
        const FakeDrive *drive = find(letter);
        if (!knowsChanges || (lower(letter) != m_currentDrive) || (drive == nullptr) || drive->queryFails
                || (drive->changeStatus != winapi::CallStatus::Ok))
            return std::nullopt;
        // The first factor is widened so that the product is 64-bit: 8 * 512 * 2000000 is
        // 8192000000, too much for 32 bits. The default figures give 102400000.
        return drive->freeBytes.value_or(
                std::uint64_t {drive->sectorsPerCluster} * drive->bytesPerSector * drive->freeClusters);
    }

    std::uint32_t FakeSystem::GetDriveTypeA(const char *rootPathName)
    {
        ++calls.getDriveType;
        if ((rootPathName == nullptr) || (rootPathName[0] == '\0'))
            return winapi::DRIVE_NO_ROOT_DIR;
        // queryFails and changeStatus play no part here: a drive that is not ready still has its
        // type.
        const FakeDrive *drive = find(rootPathName[0]);
        return (drive == nullptr) ? winapi::DRIVE_NO_ROOT_DIR : drive->type;
    }

    std::int32_t FakeSystem::GetVersionExA(winapi::OSVERSIONINFO *versionInformation)
    {
        ++calls.getVersionEx;
        // The caller must fill in the record size beforehand, as the Windows call demands.
        if (versionFails || (versionInformation->dwOSVersionInfoSize != sizeof(winapi::OSVERSIONINFO)))
            return 0;
        *versionInformation = version;
        // The copy has overwritten the size with the one in the test's record, which is 0 unless
        // the test set it.
        versionInformation->dwOSVersionInfoSize = sizeof(winapi::OSVERSIONINFO);
        return 1;
    }

    std::int32_t FakeSystem::GetSystemMetrics(std::int32_t index)
    {
        ++calls.getSystemMetrics;
        const auto it = metrics.find(index);
        return (it == metrics.end()) ? 0 : it->second;
    }

    std::vector<std::string> FakeSystem::driveList(char)
    {
        std::vector<std::string> entries;
        for (const auto &[letter, drive] : m_drives)
        {
            // The braces make a string of these two characters; a drive c labelled DATA becomes
            // "c: [DATA]".
            std::string entry {letter, ':'};
            if (!drive.label.empty())
                entry += " [" + drive.label + "]";
            entries.push_back(entry);
        }
        return entries;
    }

    winapi::CallStatus FakeSystem::changeDrive(char letter)
    {
        ++calls.changeDrive;
        const FakeDrive *drive = find(letter);
        if (drive == nullptr)
            return winapi::CallStatus::Failed;
        // Any other status leaves the current drive as it was, and the caller gets that status.
        if (drive->changeStatus == winapi::CallStatus::Ok)
            m_currentDrive = lower(letter);
        return drive->changeStatus;
    }

    winapi::CallStatus FakeSystem::changeDirectory(std::string_view path)
    {
        ++calls.changeDirectory;
        const FakeDrive *drive = find(m_currentDrive);
        // The root is the one directory that can be entered. No path is stored; the drive's
        // changeStatus decides the result.
        if ((drive == nullptr) || (path != "\\"))
            return winapi::CallStatus::Failed;
        return drive->changeStatus;
    }

    std::optional<std::string> FakeSystem::currentDirectory()
    {
        ++calls.currentDirectory;
        const FakeDrive *drive = find(m_currentDrive);
        if (drive == nullptr)
            return std::nullopt;
        if (!drive->root.empty())
            return drive->root;
        // The cast is needed because toupper() is undefined for negative char values.
        return std::string {static_cast<char>(std::toupper(static_cast<unsigned char>(m_currentDrive))), ':', '\\'};
    }
}
