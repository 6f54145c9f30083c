#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vantrel::measure
{
    enum class Unit
    {
        MegaBytes,
        KiloBytes,
        Bytes
    };

    inline constexpr std::array<Unit, 3> AllUnits {Unit::MegaBytes, Unit::KiloBytes, Unit::Bytes};

    // The fixed facts of one unit: its name, the caption of its option button, the interval
    // of its measuring timer, the suffix of its free-space line, its CD-ROM message and its
    // item in the readout's menu.
    struct UnitInfo
    {
        const char *name;
        const char *optionCaption;
        int intervalMs;
        const char *suffix;
        const char *cdRomMessage;
        int menuIndex;
    };

    const UnitInfo &unitInfo(Unit unit);

    // The unit of an item of the readout's menu, or nothing.
    std::optional<Unit> unitOfMenuIndex(int index);
}
