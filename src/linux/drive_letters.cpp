/*
 * Turns successive mount tables into a stable set of drive letters. update() has listedMounts()
 * reduce the table to one mount per filesystem, clears the mounted flags in m_drives, then lets
 * give() fill the slots again, first for places that have a letter and then for new ones. The
 * slots of unmounted drives stay filled, which is how a place finds its letter again. entries(),
 * driveOfPath() and drive() only read the slots. The start directory affects an update only if it
 * was set before it.
 */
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
        // Takes lower-case letters only: 'c' is slot 2, and slots 0 and 1 stay empty.
        std::size_t slot(char letter)
        {
            return static_cast<std::size_t>(letter - 'a');
        }

        // path is place itself or lies below it.
        bool leadsTo(std::string_view place, std::string_view path)
        {
            // The character after the prefix must be a slash, so "/home" leads to "/home/x" but
            // not to "/homework". "/" already ends in one and needs no such check.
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
        // front() relies on visibleDriveMounts() putting "/" first even when the table lacks it.
        const MountEntry &root = visible.front();

        // Id and place must both match, so a new mount on an old place does not count as listed
        // before.
        std::set<std::pair<std::uint64_t, std::string>> listedBefore;
        for (const std::optional<LetterDrive> &drive : m_drives)
        {
            if (drive && drive->mounted)
                listedBefore.emplace(drive->mount.mountId, drive->mount.mountPoint);
        }
        // The deepest mount that holds the start directory. With no directory set nothing matches
        // and this stays 0, the root, which the ranking below never meets.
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
            // A made-up root has id 0 and no real device numbers, so comparing filesystems with it
            // would mean nothing.
            if ((root.mountId != 0) && (key == fileSystemOf(root)))
                continue;
            const auto [it, added] = chosen.try_emplace(key, i);
            if (added)
                continue;
            // The tuple compares left to right. The length is negated so that the shorter place
            // wins: "/mnt" gives -4 and beats "/media/usb" with -10.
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
        indexes.reserve(chosen.size());
        for (const auto &[key, index] : chosen)
            indexes.push_back(index);
        // The map is ordered by device; sorting the indexes restores table order, in which new
        // drives later receive their letters.
        std::sort(indexes.begin(), indexes.end());
        std::vector<MountEntry> listed {root};
        listed.reserve(indexes.size() + 1);
        for (const std::size_t index : indexes)
            listed.push_back(visible[index]);
        return listed;
    }

    void DriveLetters::update(const std::vector<MountEntry> &table, char kept)
    {
        // Counts updates as a clock for unmountedAt, so ages compare without real time.
        ++m_updates;
        const std::vector<MountEntry> listed = listedMounts(table);
        std::array<bool, 26> wasMounted {};
        for (std::optional<LetterDrive> &drive : m_drives)
        {
            if (drive)
                wasMounted[slot(drive->letter)] = std::exchange(drive->mounted, false);
        }

        // The places that have a letter keep it; the others wait for one.
        std::vector<const MountEntry *> waiting;
        // waiting keeps pointers into listed, which must therefore not change from here on.
        for (const MountEntry &entry : listed)
        {
            std::optional<char> letter;
            if (entry.mountPoint == "/")
                letter = FirstLetter;
            for (const std::optional<LetterDrive> &drive : m_drives)
            {
                // Unmounted slots match too, so a drive that returns to its place regains its
                // letter.
                if (!letter && drive && (drive->mount.mountPoint == entry.mountPoint))
                    letter = drive->letter;
            }
            if (letter)
                give(*letter, entry);
            else
                waiting.push_back(&entry);
        }
        for (std::optional<LetterDrive> &drive : m_drives)
        {
            // Only drives lost in this very update are stamped; those gone earlier keep their
            // lower number and so lose their letter sooner.
            if (drive && !drive->mounted && wasMounted[slot(drive->letter)])
                drive->unmountedAt = m_updates;
        }

        // Letters never given first, in order; then those of the places unmounted longest ago.
        std::vector<char> free;
        std::vector<const LetterDrive *> gone;
        for (char letter = FirstLetter + 1; letter <= LastLetter; ++letter)
        {
            // c: is left out because it belongs to the root. If kept is no letter, the empty
            // optional equals no letter and protects none.
            const std::optional<LetterDrive> &drive = m_drives[slot(letter)];
            if (!drive)
                free.push_back(letter);
            else if (!drive->mounted && (letter != winapi::driveLetter(kept)))
                gone.push_back(&*drive);
        }
        std::stable_sort(gone.begin(), gone.end(),
                [](const LetterDrive *a, const LetterDrive *b) { return a->unmountedAt < b->unmountedAt; });
        // The letters are copied out before give() overwrites the slots that gone points to.
        for (const LetterDrive *drive : gone)
            free.push_back(drive->letter);
        if (waiting.size() > free.size())
        {
            // Too few letters: the drive the program started on comes first.
            const MountEntry *start = nullptr;
            for (const MountEntry *entry : waiting)
            {
                if (leadsTo(entry->mountPoint, m_startDirectory)
                        && ((start == nullptr) || (entry->mountPoint.size() > start->mountPoint.size())))
                    start = entry;
            }
            // Only the start drive moves to the front; the others keep their order. If start is
            // null, nothing moves.
            std::stable_partition(
                    waiting.begin(), waiting.end(), [start](const MountEntry *entry) { return entry == start; });
        }
        // Drives left over when the letters run out get no slot and wait again at the next update.
        for (std::size_t i = 0; (i < waiting.size()) && (i < free.size()); ++i)
            give(free[i], *waiting[i]);
    }

    void DriveLetters::give(char letter, const MountEntry &entry)
    {
        // emplace() drops the whole old record, so a place that loses its letter here is
        // forgotten.
        LetterDrive &drive = m_drives[slot(letter)].emplace();
        drive.letter = letter;
        drive.mount = entry;
        drive.shownPlace = displayPath(entry.mountPoint);
        drive.mounted = true;
        // The root is the system drive, whatever the table says it is.
        drive.type = (entry.mountPoint == "/")
                ? winapi::DRIVE_FIXED
                : driveTypeCode(entry, [this](const MountEntry &mount) { return removable(mount); });
    }

    bool DriveLetters::removable(const MountEntry &entry)
    {
        // Calling an empty std::function would throw, so without a probe no drive counts as
        // removable.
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
        // '\0' equals no stored letter, so an invalid selection adds no unmounted drive.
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
        // With "/" and "/home" mounted, "/home/x" matches lengths 1 and 5, and the longer place
        // wins.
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
        // Points into the slot itself: a later update() can change the record or give it to
        // another place, so look it up again afterwards.
        return &*m_drives[slot(*lower)];
    }
}
