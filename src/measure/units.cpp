/*
 * Keeps the fixed facts of the units in one table, read by unit or searched by menu index.
 */
#include "measure/units.h"

#include <cstddef>

namespace vantrel::measure
{
    namespace
    {
        // The rows stand in the order of the Unit enumerators, whose values unitInfo uses as
        // indexes without a check; a reordering must change both.
        constexpr std::array<UnitInfo, 3> Units {{
                {"MegaBytes", "MB", 10, " MB", "There are no space on CD-ROM", 0},
                {"KiloBytes", "KB", 10, " KB", "There are no free space on CD-ROM", 1},
                {"Bytes", "Bytes", 1000, " B", "There are no free space on CD-ROM", 2},
        }};
    }

    const UnitInfo &unitInfo(Unit unit)
    {
        return Units[static_cast<std::size_t>(unit)];
    }

    std::optional<Unit> unitOfMenuIndex(int index)
    {
        // Index 1 gives KiloBytes; -1 or 3 matches no row and gives nothing.
        for (const Unit unit : AllUnits)
        {
            if (index == unitInfo(unit).menuIndex)
                return unit;
        }
        return std::nullopt;
    }
}
