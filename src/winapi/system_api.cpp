/*
 * Supplies the defaults for free space: the product of three figures from the virtual
 * GetDiskFreeSpaceA, and an empty answer for the shortcut.
 */
#include "winapi/system_api.h"

#include <limits>

namespace vantrel::winapi
{
    std::optional<std::uint64_t> SystemApi::freeBytesOfCurrentDrive()
    {
        std::uint32_t sectorsPerCluster = 0;
        std::uint32_t bytesPerSector = 0;
        std::uint32_t freeClusters = 0;
        std::uint32_t totalClusters = 0;
        if (GetDiskFreeSpaceA("\\", &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters) == 0)
            return std::nullopt;
        const std::uint64_t clusterBytes = std::uint64_t {sectorsPerCluster} * bytesPerSector;
        // Dividing the maximum keeps the test itself from overflowing; a zero cluster size skips
        // the division and yields 0 bytes.
        if ((clusterBytes != 0) && (freeClusters > std::numeric_limits<std::uint64_t>::max() / clusterBytes))
            return std::nullopt;
        return clusterBytes * freeClusters;
    }

    std::optional<std::uint64_t> SystemApi::freeBytesIfUnchanged(char)
    {
        return std::nullopt;
    }
}
