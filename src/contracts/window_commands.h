#pragma once

#include <optional>

#include "toolkit/geometry.h"

namespace vantrel::contracts
{
    // The commands that one window gives about the program's windows. Showing a window that
    // is not loaded loads it first; closing one unloads it, and a later show loads it afresh.
    class WindowCommands
    {
    public:
        WindowCommands() = default;
        WindowCommands(const WindowCommands &) = delete;
        WindowCommands &operator=(const WindowCommands &) = delete;
        WindowCommands(WindowCommands &&) = delete;
        WindowCommands &operator=(WindowCommands &&) = delete;

        // The readout strip Show1.
        virtual void showReadout() = 0;
        virtual void closeReadout() = 0;
        // Pops up the readout's context menu at the place (screen pixels), or at the cursor,
        // and waits until it closes; the chosen item's command has run when this returns.
        virtual void popupReadoutMenu(std::optional<toolkit::PixelPoint> place) = 0;
        // Makes the setup window Main visible.
        virtual void showSetup() = 0;
        // The About window AboutOrvik.
        virtual void showAbout() = 0;
        virtual void closeAbout() = 0;
        // Ends the program: the tray icon is removed, then the program ends at once.
        virtual void end() = 0;

    protected:
        ~WindowCommands() = default;
    };
}
