#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/geometry.h"
#include "toolkit/menu.h"

namespace vantrel::toolkit
{
    class Toolkit;
}

namespace vantrel::contracts
{
    class SetupChoices;
    class WindowCommands;
}

namespace vantrel::readout
{
    // The never-shown window that owns the readout's context menu and handles its choices:
    // the three units, the setup window, closing the readout and the About window.
    class RightClick final
    {
    public:
        RightClick(toolkit::Toolkit &toolkit, contracts::SetupChoices &choices, contracts::WindowCommands &commands);

        // Pops up the menu mnuSub at the place (screen pixels), or at the cursor, with "Close"
        // in bold and runs the chosen item.
        void popup(std::optional<toolkit::PixelPoint> place);

    private:
        void mnuCopy_Click(std::int16_t Index);

        toolkit::Toolkit &m_toolkit;
        contracts::SetupChoices &m_choices;
        contracts::WindowCommands &m_commands;
        toolkit::Menu mnuSub;
    };
}
