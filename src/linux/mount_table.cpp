/*
 * Turns the text of a Linux mountinfo file into mount records and decides which of them are drives
 * and of what type. MountInfoFile supplies the text when it has changed, parseMountInfo() splits
 * and decodes it, and visibleDriveMounts() drops hidden and system mounts. fileSystemOf() and
 * driveTypeCode() then work on single entries. Apart from the file object, which holds a
 * descriptor and a read flag, the functions keep no state.
 */
#include "linux/mount_table.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "winapi/records.h"

namespace vantrel::linuxapi
{
    namespace
    {
        // Mounts of these types are left out wherever they lie. The root is exempt:
        // visibleDriveMounts() adds it without asking isUserMount(), so an overlay root remains a
        // drive.
        constexpr std::array<std::string_view, 22> SystemFsTypes {"proc", "sysfs", "cgroup", "cgroup2", "devpts",
                "devtmpfs", "mqueue", "debugfs", "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl",
                "hugetlbfs", "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "squashfs", "overlay"};

        // Folders below these places are covered too, such as "/run/user/1000"; isUserMount() lets
        // "/run/media" through before it looks here.
        constexpr std::array<std::string_view, 6> SystemPlaces {
                "/proc", "/sys", "/dev", "/run", "/snap", "/var/lib/docker"};

        // Types are compared as whole words, so variants such as "nfs" and "nfs4" need an entry
        // each.
        constexpr std::array<std::string_view, 12> RemoteFsTypes {
                "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph", "glusterfs", "davfs", "lustre"};

        // FUSE filesystems that reach their files over a network (type "fuse.<name>").
        constexpr std::array<std::string_view, 17> RemoteFuseTypes {"sshfs", "curlftpfs", "rclone", "s3fs", "gcsfuse",
                "goofys", "davfs", "davfs2", "glusterfs", "ceph", "ceph-fuse", "smbnetfs", "httpfs", "httpdirfs",
                "juicefs", "afpfs", "ftpfs"};

        template<std::size_t N> bool contains(const std::array<std::string_view, N> &list, std::string_view word)
        {
            return std::find(list.begin(), list.end(), word) != list.end();
        }

        // path is place itself or lies below it.
        bool isAtOrBelow(std::string_view path, std::string_view place)
        {
            // A plain prefix test would take "/device" for a place below "/dev". The place must
            // not end in a slash, so "/" itself would not work here.
            return path.starts_with(place) && ((path.size() == place.size()) || (path[place.size()] == '/'));
        }

        bool isOctal(char c)
        {
            return (c >= '0') && (c <= '7');
        }

        std::vector<std::string_view> splitFields(std::string_view line)
        {
            std::vector<std::string_view> fields;
            std::size_t start = 0;
            for (;;)
            {
                const std::size_t blank = line.find(' ', start);
                // On the last field blank is npos, and substr() cuts the oversized count down to
                // the end of the line. Two blanks in a row yield an empty field, which keeps the
                // later positions fixed.
                fields.push_back(line.substr(start, blank - start));
                if (blank == std::string_view::npos)
                    return fields;
                start = blank + 1;
            }
        }

        template<typename Number> bool parseNumber(std::string_view text, Number &value)
        {
            // from_chars() stops at the first character that does not fit, so the end is compared
            // as well: "12a" fails instead of giving 12. A number too large for the type fails by
            // its error code.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            return (error == std::errc {}) && (end == text.data() + text.size()) && !text.empty();
        }

        std::optional<MountEntry> parseLine(std::string_view line)
        {
            // mount id, parent id, major:minor, root, mount point, options, optional fields,
            // "-", filesystem type, source, superblock options.
            const std::vector<std::string_view> fields = splitFields(line);
            // Six fixed fields, the "-" and the three fields after it make ten. Optional fields
            // come in between, so a line with two of them has twelve.
            if (fields.size() < 10)
                return std::nullopt;
            // The number of optional fields varies, so type and source are found from the
            // separator. The search starts behind the six fixed fields, where a "-" could be part
            // of the data.
            const auto separator = std::find(fields.begin() + 6, fields.end(), "-");
            if (std::distance(separator, fields.end()) < 4)
                return std::nullopt;

            MountEntry entry;
            const std::string_view device = fields[2];
            const std::size_t colon = device.find(':');
            std::uint64_t parentId = 0;
            if (!parseNumber(fields[0], entry.mountId) || !parseNumber(fields[1], parentId)
                    || (colon == std::string_view::npos) || !parseNumber(device.substr(0, colon), entry.major)
                    || !parseNumber(device.substr(colon + 1), entry.minor))
                return std::nullopt;
            if (fields[3].empty() || fields[4].empty() || (fields[4].front() != '/'))
                return std::nullopt;
            // Decoding comes after splitting: a blank inside a path is written as \040, and
            // decoding it earlier would tear the path into two fields.
            entry.root = decodeMountField(fields[3]);
            entry.mountPoint = decodeMountField(fields[4]);
            entry.fsType = decodeMountField(*(separator + 1));
            entry.source = decodeMountField(*(separator + 2));
            if (entry.fsType.empty())
                return std::nullopt;
            return entry;
        }

        bool isCdRom(const MountEntry &entry)
        {
            return (entry.fsType == "iso9660") || (entry.fsType == "udf") || entry.source.starts_with("/dev/sr");
        }

        bool isRamDisk(const MountEntry &entry)
        {
            return (entry.fsType == "tmpfs") || (entry.fsType == "ramfs") || entry.source.starts_with("/dev/zram");
        }

        // "host:/path", "user@host:path" or "//host/share".
        bool hasHostSource(std::string_view source)
        {
            if (source.starts_with("//"))
            {
                const std::size_t slash = source.find('/', 2);
                // The host name must not be empty: "//host/share" has its next slash at 6 and
                // passes, while "///share" has it at 2 and fails.
                return (slash != std::string_view::npos) && (slash > 2);
            }
            const std::size_t colon = source.find(':');
            // A slash before the colon means a local path that happens to contain one, as in
            // "/dev/disk/by-path/pci-0000:00".
            return (colon != std::string_view::npos) && (colon > 0)
                    && (source.substr(0, colon).find('/') == std::string_view::npos);
        }

        bool isRemote(const MountEntry &entry)
        {
            if (contains(RemoteFsTypes, entry.fsType) || hasHostSource(entry.source))
                return true;
            // The prefix "fuse." has five characters, so "fuse.sshfs" is looked up as "sshfs".
            return entry.fsType.starts_with("fuse.")
                    && contains(RemoteFuseTypes, std::string_view(entry.fsType).substr(5));
        }

        bool isBlockDevice(const MountEntry &entry)
        {
            // Some disk filesystems, btrfs among them, report an anonymous device with major
            // number 0, so a source below /dev counts as well.
            return (entry.major != 0) || entry.source.starts_with("/dev/");
        }
    }

    std::string decodeMountField(std::string_view field)
    {
        std::string decoded;
        decoded.reserve(field.size());
        for (std::size_t i = 0; i < field.size(); ++i)
        {
            if ((field[i] == '\\') && (i + 3 < field.size()) && isOctal(field[i + 1]) && isOctal(field[i + 2])
                    && isOctal(field[i + 3]))
            {
                // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. Values of 0 or above 255 are no
                // usable byte, so "\000" and "\777" stay as written, like a backslash without
                // three octal digits.
                const int value = ((field[i + 1] - '0') * 64) + ((field[i + 2] - '0') * 8) + (field[i + 3] - '0');
                if ((value > 0) && (value < 256))
                {
                    decoded.push_back(static_cast<char>(value));
                    i += 3;
                    continue;
                }
            }
            decoded.push_back(field[i]);
        }
        return decoded;
    }

    // Control characters become octal escapes, so a tab is shown as \011 and a line break cannot
    // split a list entry. A backslash in the path is not escaped, so the result is for display and
    // cannot be turned back reliably.
    std::string displayPath(std::string_view path)
    {
        std::string shown;
        shown.reserve(path.size());
        for (const char c : path)
        {
            // Where char is signed, UTF-8 bytes are negative and would pass for control characters
            // without this cast.
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 0x20) || (byte == 0x7f))
            {
                std::array<char, 5> escape {};
                std::snprintf(escape.data(), escape.size(), "\\%03o", static_cast<unsigned>(byte));
                shown += escape.data();
            }
            else
            {
                shown.push_back(c);
            }
        }
        return shown;
    }

    std::vector<MountEntry> parseMountInfo(std::string_view text)
    {
        std::vector<MountEntry> entries;
        std::size_t start = 0;
        while (start < text.size())
        {
            std::size_t end = text.find('\n', start);
            // A last line without a line break is still read. Lines that parseLine() rejects,
            // empty ones included, are skipped without ending the parse.
            if (end == std::string_view::npos)
                end = text.size();
            if (std::optional<MountEntry> entry = parseLine(text.substr(start, end - start)))
                entries.push_back(std::move(*entry));
            start = end + 1;
        }
        return entries;
    }

    bool isUserMount(const MountEntry &entry)
    {
        if (contains(SystemFsTypes, entry.fsType))
            return false;
        // This has to come before the place list, whose "/run" would otherwise hide the removable
        // media mounted here. A system type is refused even here.
        if (isAtOrBelow(entry.mountPoint, "/run/media"))
            return true;
        return std::none_of(SystemPlaces.begin(), SystemPlaces.end(),
                [&](std::string_view place) { return isAtOrBelow(entry.mountPoint, place); });
    }

    std::vector<MountEntry> visibleDriveMounts(const std::vector<MountEntry> &table)
    {
        // A later mount on the same place hides the earlier one.
        std::map<std::string, std::size_t> topByPlace;
        for (std::size_t i = 0; i < table.size(); ++i)
            topByPlace[table[i].mountPoint] = i;

        // A table without "/" still yields a root entry, so callers may rely on a first element.
        MountEntry root;
        root.mountPoint.assign(1, '/');
        root.root.assign(1, '/');
        if (const auto it = topByPlace.find("/"); it != topByPlace.end())
            root = table[it->second];

        std::vector<MountEntry> drives {root};
        for (std::size_t i = 0; i < table.size(); ++i)
        {
            const MountEntry &entry = table[i];
            // The index test keeps the last mount of a place. If that one is a system mount, the
            // place is left out altogether, since the mount beneath it cannot be reached.
            if ((entry.mountPoint != "/") && (topByPlace[entry.mountPoint] == i) && isUserMount(entry))
                drives.push_back(entry);
        }
        return drives;
    }

    FileSystemKey fileSystemOf(const MountEntry &entry)
    {
        // The root folder is part of the key, so "/" and "/srv" of device 8:1, mounted at two
        // places, count as two filesystems.
        return {entry.major, entry.minor, entry.root};
    }

    std::uint32_t driveTypeCode(const MountEntry &entry, const RemovableProbe &removable)
    {
        // The order matters: an ISO image on a loop device or a /dev/zram disk is also a block
        // device and would otherwise come out as fixed. The probe is asked last, so it runs for
        // block devices that no earlier test claimed.
        if (isCdRom(entry))
            return winapi::DRIVE_CDROM;
        if (isRamDisk(entry))
            return winapi::DRIVE_RAMDISK;
        if (isRemote(entry))
            return winapi::DRIVE_REMOTE;
        if (isBlockDevice(entry))
            return (removable && removable(entry)) ? winapi::DRIVE_REMOVABLE : winapi::DRIVE_FIXED;
        return winapi::DRIVE_UNKNOWN;
    }

    MountInfoFile::MountInfoFile(std::string path)
        : m_path(std::move(path))
    {
        // A failed open leaves a negative descriptor, which readIfChanged() answers with an empty
        // optional. The file stays open because the kernel tracks mount changes per open file.
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    }

    MountInfoFile::~MountInfoFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    std::optional<std::string> MountInfoFile::readIfChanged()
    {
        if (m_fd < 0)
            return std::nullopt;
        // The first call reads without asking, as there is no earlier text to compare with. Later
        // calls poll with a timeout of 0 and so return at once; Linux reports a changed mount
        // table as POLLPRI and POLLERR. An empty answer can mean no change or a failed read.
        if (m_read)
        {
            pollfd watch {m_fd, POLLPRI, 0};
            if ((::poll(&watch, 1, 0) <= 0) || ((watch.revents & (POLLPRI | POLLERR)) == 0))
                return std::nullopt;
        }
        m_read = true;
        return readAll();
    }

    std::optional<std::string> MountInfoFile::readAll()
    {
        // The previous read left the offset at the end, where the next one would find nothing.
        if (::lseek(m_fd, 0, SEEK_SET) < 0)
            return std::nullopt;
        std::string text;
        std::array<char, 16384> buffer {};
        for (;;)
        {
            // The table may be longer than the buffer, so reading goes on until read() returns 0.
            // A signal merely repeats the call, while another error discards the partial text,
            // which would look like drives gone missing.
            const ssize_t count = ::read(m_fd, buffer.data(), buffer.size());
            if ((count < 0) && (errno == EINTR))
                continue;
            if (count < 0)
                return std::nullopt;
            if (count == 0)
                return text;
            text.append(buffer.data(), static_cast<std::size_t>(count));
        }
    }
}
