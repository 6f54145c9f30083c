/*
 * Builds the context menu once, at construction; each popup then turns the chosen entry's position
 * into one call on the setup choices or the window commands.
 */
#include "readout/right_click.h"

#include <optional>

#include "contracts/setup_choices.h"
#include "contracts/window_commands.h"
#include "measure/units.h"
#include "toolkit/toolkit.h"

namespace vantrel::readout
{
    namespace
    {
        // Positions in mnuSub.items, counted from 0 with the separators included: the units take 0
        // to 2 and the first "-" takes 3, so "Control Panel" is 4. Adding or moving an entry
        // shifts these numbers.
        constexpr int ControlPanelItem = 4;
        constexpr int CloseItem = 5;
        constexpr int AboutItem = 7;
    }

    RightClick::RightClick(
            toolkit::Toolkit &toolkit, contracts::SetupChoices &choices, contracts::WindowCommands &commands)
        : m_toolkit {toolkit}
        , m_choices {choices}
        , m_commands {commands}
    {
        mnuSub.caption = "Submenu";
        // The order of the units has to agree with measure::unitOfMenuIndex, which maps a position
        // back to its unit.
        mnuSub.items = {measure::unitInfo(measure::Unit::MegaBytes).name,
                measure::unitInfo(measure::Unit::KiloBytes).name, measure::unitInfo(measure::Unit::Bytes).name, "-",
                "Control Panel", "Close", "-", "About"};
    }

    void RightClick::popup(std::optional<toolkit::PixelPoint> place)
    {
        // An empty result runs no command.
        if (const std::optional<int> chosen = m_toolkit.popupMenu(mnuSub, CloseItem, place))
            mnuCopy_Click(static_cast<std::int16_t>(*chosen));
    }

    void RightClick::mnuCopy_Click(std::int16_t Index)
    {
        // Units are tried first; an index that matches neither a unit nor a constant is ignored.
        if (const std::optional<measure::Unit> unit = measure::unitOfMenuIndex(Index))
            m_choices.selectUnit(*unit);
        else if (Index == ControlPanelItem)
            m_commands.showSetup();
        else if (Index == CloseItem)
            m_commands.closeReadout();
        else if (Index == AboutItem)
            m_commands.showAbout();
    }
}
