#include "linux/drive_letters.h"

#include <algorithm>
#include <set>
#include <utility>

#include "winapi/drive_letter.h"
#include "winapi/records.h"

namespace vantrel::linuxapi
{
    namespace
    {
        std::size_t slot(char letter)
        {
            return static_cast<std::size_t>(letter - 'a');
        }

        // path is place itself or lies below it.
        bool leadsTo(std::string_view place, std::string_view path)
        {
            return path.starts_with(place)
                    && ((place == "/") || (path.size() == place.size()) || (path[place.size()] == '/'));
        }
    }

    DriveLetters::DriveLetters(RemovableProbe removable)
        : m_removable(std::move(removable))
    { }

    void DriveLetters::setStartDirectory(std::string directory)
    {
        m_startDirectory = std::move(directory);
    }

    // "/" first, then one mount per filesystem in table order: the one listed before while it
    // stays, else the start mount, else the shortest place (the first of equals). Other mounts
    // of the root's filesystem are left out: the root drive stands for it.
    std::vector<MountEntry> DriveLetters::listedMounts(const std::vector<MountEntry> &table) const
    {
        const std::vector<MountEntry> visible = visibleDriveMounts(table);
        const MountEntry &root = visible.front();

        std::set<std::pair<std::uint64_t, std::string>> listedBefore;
        for (const std::optional<LetterDrive> &drive : m_drives)
        {
            if (drive && drive->mounted)
                listedBefore.emplace(drive->mount.mountId, drive->mount.mountPoint);
        }
        std::size_t start = 0;
        for (std::size_t i = 0; i < visible.size(); ++i)
        {
            if (leadsTo(visible[i].mountPoint, m_startDirectory)
                    && (visible[i].mountPoint.size() >= visible[start].mountPoint.size()))
                start = i;
        }

        std::map<FileSystemKey, std::size_t> chosen;
        for (std::size_t i = 1; i < visible.size(); ++i)
        {
            const MountEntry &entry = visible[i];
            const FileSystemKey key = fileSystemOf(entry);
            if ((root.mountId != 0) && (key == fileSystemOf(root)))
                continue;
            const auto [it, added] = chosen.try_emplace(key, i);
            if (added)
                continue;
            const auto rank = [&](std::size_t index) {
                const MountEntry &mount = visible[index];
                const bool listed = listedBefore.count({mount.mountId, mount.mountPoint}) != 0;
                // Higher ranks first; a lower index wins a tie, as it is kept.
                return std::tuple {listed, index == start, -static_cast<long>(mount.mountPoint.size())};
            };
            if (rank(i) > rank(it->second))
                it->second = i;
        }

        std::vector<std::size_t> indexes;
        for (const auto &[key, index] : chosen)
            indexes.push_back(index);
        std::sort(indexes.begin(), indexes.end());
        std::vector<MountEntry> listed {root};
        for (const std::size_t index : indexes)
            listed.push_back(visible[index]);
        return listed;
    }

    void DriveLetters::update(const std::vector<MountEntry> &table)
    {
        for (std::optional<LetterDrive> &drive : m_drives)
        {
            if (drive)
                drive->mounted = false;
        }
        for (const MountEntry &entry : listedMounts(table))
        {
            const std::optional<char> letter = letterFor(entry.mountPoint);
            if (!letter)
                continue;
            LetterDrive &drive = m_drives[slot(*letter)].emplace();
            drive.letter = *letter;
            drive.mount = entry;
            drive.shownPlace = displayPath(entry.mountPoint);
            drive.mounted = true;
            // The root is the system drive, whatever the table says it is.
            drive.type = (entry.mountPoint == "/")
                    ? winapi::DRIVE_FIXED
                    : driveTypeCode(entry, [this](const MountEntry &mount) { return removable(mount); });
        }
    }

    std::optional<char> DriveLetters::letterFor(const std::string &mountPoint)
    {
        if (const auto it = m_letterOfPlace.find(mountPoint); it != m_letterOfPlace.end())
            return it->second;
        if (mountPoint == "/")
            return m_letterOfPlace[mountPoint] = FirstLetter;
        for (char letter = FirstLetter + 1; letter <= LastLetter; ++letter)
        {
            if (!m_drives[slot(letter)])
            {
                // Reserve it now, so the next new place of this table gets another letter.
                m_drives[slot(letter)].emplace().letter = letter;
                return m_letterOfPlace[mountPoint] = letter;
            }
        }
        return std::nullopt;
    }

    bool DriveLetters::removable(const MountEntry &entry)
    {
        if (!m_removable)
            return false;
        // The answer of a device never changes while it is there; sysfs is read once.
        const std::string device = std::to_string(entry.major) + ':' + std::to_string(entry.minor) + ' ' + entry.source;
        const auto [it, added] = m_removableByDevice.try_emplace(device, false);
        if (added)
            it->second = m_removable(entry);
        return it->second;
    }

    std::vector<std::string> DriveLetters::entries(char selected) const
    {
        selected = winapi::driveLetter(selected).value_or('\0');
        std::vector<std::string> list;
        for (const std::optional<LetterDrive> &drive : m_drives)
        {
            if (drive && !drive->mount.mountPoint.empty() && (drive->mounted || (drive->letter == selected)))
                list.push_back(std::string {drive->letter, ':', ' ', '['} + drive->shownPlace + ']');
        }
        return list;
    }

    char DriveLetters::driveOfPath(std::string_view path) const
    {
        char best = FirstLetter;
        std::size_t bestLength = 0;
        for (const std::optional<LetterDrive> &drive : m_drives)
        {
            if (!drive || !drive->mounted)
                continue;
            const std::string &place = drive->mount.mountPoint;
            if (leadsTo(place, path) && (place.size() > bestLength))
            {
                best = drive->letter;
                bestLength = place.size();
            }
        }
        return best;
    }

    const LetterDrive *DriveLetters::drive(char letter) const
    {
        const std::optional<char> lower = winapi::driveLetter(letter);
        if (!lower || !m_drives[slot(*lower)] || m_drives[slot(*lower)]->mount.mountPoint.empty())
            return nullptr;
        return &*m_drives[slot(*lower)];
    }
}
