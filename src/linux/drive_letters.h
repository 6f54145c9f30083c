#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "linux/mount_table.h"

namespace vantrel::linuxapi
{
    // A drive letter and the mount it was given to.
    struct LetterDrive
    {
        char letter = 0;
        MountEntry mount;         // the mount seen last at this place
        std::string shownPlace;   // its mount point as the program shows it
        std::uint32_t type = 0;   // drive-type code while mounted
        bool mounted = false;
        std::uint64_t unmountedAt = 0;   // the update that found it gone
    };

    // Gives drive letters to the drives of the mount table. "/" is c:. Each filesystem (a
    // device and the folder of it that is mounted) is one drive however often it is mounted: it
    // is listed at the place it was first listed at while that mount stays, so another mount of
    // it never moves or hides a drive; where it is mounted several times when first seen, at the
    // mount the program started on, else at its shortest place. Every other drive gets the next
    // free letter up to z:, and a letter stays with its place, also while it is unmounted,
    // until every letter is taken: then the letter of the place unmounted longest ago goes to
    // the new drive, never the kept one (the watched drive's). A drive that finds no letter is
    // not listed; the drive the program started on gets one before the others.
    class DriveLetters final
    {
    public:
        explicit DriveLetters(RemovableProbe removable = {});

        // The directory the program started in: its mount is the start drive.
        void setStartDirectory(std::string directory);

        // Takes the mount table as it is now; the kept letter stays with its place.
        void update(const std::vector<MountEntry> &table, char kept = 0);

        // Drive list entries ("d: [/home]") of the mounted drives in letter order, and the
        // entry of the selected letter also while its drive is not mounted.
        std::vector<std::string> entries(char selected) const;

        // The letter of the mounted drive whose mount point is the longest leading part of
        // the path (whole folder names); c: where none is.
        char driveOfPath(std::string_view path) const;

        // The drive of a letter (lower or upper case), mounted or not; nullptr if none.
        const LetterDrive *drive(char letter) const;

    private:
        static constexpr char FirstLetter = 'c';
        static constexpr char LastLetter = 'z';

        std::vector<MountEntry> listedMounts(const std::vector<MountEntry> &table) const;
        void give(char letter, const MountEntry &entry);
        bool removable(const MountEntry &entry);

        std::array<std::optional<LetterDrive>, 26> m_drives;
        std::uint64_t m_updates = 0;
        std::string m_startDirectory;
        std::map<std::string, bool> m_removableByDevice;
        RemovableProbe m_removable;
    };
}
