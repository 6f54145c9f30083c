#include "linux/drive_letters.h"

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
    }

    DriveLetters::DriveLetters(RemovableProbe removable)
        : m_removable(std::move(removable))
    { }

    void DriveLetters::update(const std::vector<MountEntry> &table)
    {
        for (std::optional<LetterDrive> &drive : m_drives)
        {
            if (drive)
                drive->mounted = false;
        }
        for (const MountEntry &entry : driveMounts(table))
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
            const bool leads = path.starts_with(place)
                    && ((place == "/") || (path.size() == place.size()) || (path[place.size()] == '/'));
            if (leads && (place.size() > bestLength))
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
