#pragma once

#include <string>

#include "linux/mount_table.h"

namespace vantrel::linuxapi
{
    // Whether the block device behind a mount is hot-pluggable, read from sysfs below sysRoot:
    // the device (or the disk of a partition, or a disk under a mapped or RAID device) sits on
    // a USB bus or reports removable media. The device is the mount's device number or, where
    // that is an anonymous one (btrfs), the device node named as its source.
    bool isHotPluggable(const MountEntry &entry, const std::string &sysRoot = "/sys");

    // isHotPluggable() as the probe of the drive letters.
    RemovableProbe sysfsRemovableProbe(std::string sysRoot = "/sys");
}
