#pragma once

#include <functional>

#include "toolkit/controls.h"

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::setup
{
    // Fills the drive list Drive1 with the drives of the computer as "x: [label]" entries. It
    // reads the drives afresh each time the list drops down, so a drive that appeared since
    // shows up, and keeps the selected drive listed even when it has gone. Whenever the
    // selected entry may have changed (filled, read again, chosen) it calls chosen.
    class DriveList final
    {
    public:
        DriveList(toolkit::ComboBox &drive1, winapi::SystemApi &system, std::function<void()> chosen);

        // Fills the list and selects the process's current drive.
        void fill();
        // Reads the drives again, keeping the selected drive.
        void refresh();

    private:
        void setEntries(char selectLetter);

        toolkit::ComboBox &Drive1;
        winapi::SystemApi &m_system;
        std::function<void()> m_chosen;
    };
}
