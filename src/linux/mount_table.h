#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace vantrel::linuxapi
{
    // One line of /proc/self/mountinfo, its text fields decoded for use in system calls.
    struct MountEntry
    {
        std::uint64_t mountId = 0;   // 0: not known (the root drive made up for a chroot)
        std::uint32_t major = 0;
        std::uint32_t minor = 0;
        std::string root;   // the folder of the filesystem that is mounted here
        std::string mountPoint;
        std::string fsType;
        std::string source;
    };

    // Undoes the kernel's octal escapes (\040 space, \011 tab, \012 newline, \134 backslash).
    // A backslash not followed by three octal digits of a nonzero byte stays as it is.
    std::string decodeMountField(std::string_view field);

    // A path as the program shows it: control characters written as the mount table writes
    // them (tab as \011, newline as \012), everything else as it is.
    std::string displayPath(std::string_view path);

    // Every well-formed line of a mountinfo text, in its order; other lines are skipped.
    std::vector<MountEntry> parseMountInfo(std::string_view text);

    // Whether a user would call this mount a drive: no pseudo or system filesystem and
    // nothing in the system's own places (/proc, /sys, /dev, /run except /run/media, /snap,
    // /var/lib/docker).
    bool isUserMount(const MountEntry &entry);

    // The mounts of a table a user would call drives, in table order: "/" first (made up when
    // the table has no entry for it), then the user mounts that no later mount on the same
    // place hides. A filesystem mounted several times is there once for each mount.
    std::vector<MountEntry> visibleDriveMounts(const std::vector<MountEntry> &table);

    // What makes mounts one filesystem: the device and the folder of it that is mounted.
    using FileSystemKey = std::tuple<std::uint32_t, std::uint32_t, std::string>;
    FileSystemKey fileSystemOf(const MountEntry &entry);

    // Answers whether the block device behind a mount is hot-pluggable (USB, removable media).
    using RemovableProbe = std::function<bool(const MountEntry &entry)>;

    // The drive-type code (DRIVE_*) of a mount that is mounted now; removable is asked only
    // for block devices that are no CD-ROM.
    std::uint32_t driveTypeCode(const MountEntry &entry, const RemovableProbe &removable);

    // /proc/self/mountinfo kept open: the kernel marks a change of the mount table on a poll
    // of it, so the table is read again only after a change.
    class MountInfoFile final
    {
    public:
        explicit MountInfoFile(std::string path = "/proc/self/mountinfo");
        ~MountInfoFile();
        MountInfoFile(const MountInfoFile &) = delete;
        MountInfoFile &operator=(const MountInfoFile &) = delete;
        MountInfoFile(MountInfoFile &&) = delete;
        MountInfoFile &operator=(MountInfoFile &&) = delete;

        // The whole table when it is read for the first time or has changed since the last
        // read; nothing otherwise (also when it cannot be read).
        std::optional<std::string> readIfChanged();

    private:
        std::optional<std::string> readAll();

        std::string m_path;
        int m_fd = -1;
        bool m_read = false;
    };
}
