/*
 * Finds the sysfs folder of the device behind a mount and looks there for signs of a hot-pluggable
 * drive, going down through stacked devices to the disks beneath. Whatever cannot be resolved or
 * read counts as not hot-pluggable.
 */
#include "linux/block_device.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vantrel::linuxapi
{
    namespace
    {
        namespace fs = std::filesystem;

        // Bounds the recursion: the device itself is depth 0, and its lower devices are followed
        // down to depth 4.
        constexpr int MaxStackDepth = 4;

        bool readsOne(const fs::path &file)
        {
            // A file that is missing or empty makes the extraction fail, which gives false.
            std::ifstream stream(file);
            char value = 0;
            return (stream >> value) && (value == '1');
        }

        // devicePath: the device's folder below sysfs, links resolved; the bus is looked for
        // in its part after the first rootLength characters (the sysfs folder itself).
        bool deviceIsHotPluggable(const fs::path &devicePath, std::size_t rootLength, int depth)
        {
            if (devicePath.native().find("/usb", rootLength) != std::string::npos)
                return true;
            std::error_code error;
            // A partition's folder holds a "partition" file; "removable" and "slaves" are then
            // read from the disk's folder above it.
            const fs::path disk = fs::exists(devicePath / "partition", error) ? devicePath.parent_path() : devicePath;
            if (readsOne(disk / "removable"))
                return true;
            if (depth >= MaxStackDepth)
                return false;
            // Without a "slaves" folder the error code is set and the loop runs zero times.
            for (const fs::directory_entry &lower : fs::directory_iterator(disk / "slaves", error))
            {
                const fs::path resolved = fs::canonical(lower.path(), error);
                if (!error && deviceIsHotPluggable(resolved, rootLength, depth + 1))
                    return true;
            }
            return false;
        }
    }

    bool isHotPluggable(const MountEntry &entry, const std::string &sysRoot)
    {
        unsigned int major = entry.major;
        unsigned int minor = entry.minor;
        // Major 0 marks an anonymous device number, so the numbers are taken from the source's
        // block device node instead.
        if (major == 0)
        {
            struct stat node
            { };
            if (!entry.source.starts_with("/dev/") || (::stat(entry.source.c_str(), &node) != 0)
                    || !S_ISBLK(node.st_mode))
                return false;
            major = ::major(node.st_rdev);
            minor = ::minor(node.st_rdev);
        }
        std::error_code error;
        const fs::path link =
                fs::path(sysRoot) / "dev" / "block" / (std::to_string(major) + ':' + std::to_string(minor));
        const fs::path devicePath = fs::canonical(link, error);
        if (error)
            return false;
        // Resolved like devicePath, so that its length marks where the device's part begins; a
        // "/usb" within sysRoot itself is then not matched.
        const fs::path root = fs::canonical(sysRoot, error);
        return !error && deviceIsHotPluggable(devicePath, root.native().size(), 0);
    }

    RemovableProbe sysfsRemovableProbe(std::string sysRoot)
    {
        return [root = std::move(sysRoot)](const MountEntry &entry) { return isHotPluggable(entry, root); };
    }
}
