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
    };

    // Gives drive letters to the drives of the mount table: "/" is c:, every other drive the
    // next free letter up to z:, kept for the whole run. A place mounted again gets its old
    // letter back; a letter whose drive is gone stays reserved for it. Each filesystem (a
    // device and the folder of it that is mounted) is one drive however often it is mounted: it
    // is listed at the place it was first listed at while that mount stays, so another mount of
    // it never moves or hides a drive; where it is mounted several times when first seen, at the
    // mount the program started on, else at its shortest place.
    class DriveLetters final
    {
    public:
        explicit DriveLetters(RemovableProbe removable = {});

        // The directory the program started in: its mount is the start drive.
        void setStartDirectory(std::string directory);

        // Takes the mount table as it is now.
        void update(const std::vector<MountEntry> &table);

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
        std::optional<char> letterFor(const std::string &mountPoint);
        bool removable(const MountEntry &entry);

        std::array<std::optional<LetterDrive>, 26> m_drives;
        std::map<std::string, char> m_letterOfPlace;
        std::map<std::string, bool> m_removableByDevice;
        std::string m_startDirectory;
        RemovableProbe m_removable;
    };
}
