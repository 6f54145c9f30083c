/*
 * Fills the drive list and reports the choice: the first fill and each drop-down go through
 * setEntries, which swaps in freshly read drives, selects one and tells the owner's callback.
 */
#include "setup/drive_list.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "winapi/drive_letter.h"
#include "winapi/system_api.h"

namespace vantrel::setup
{
    DriveList::DriveList(toolkit::ComboBox &drive1, winapi::SystemApi &system, std::function<void()> chosen)
        : Drive1 {drive1}
        , m_system {system}
        , m_chosen {std::move(chosen)}
    {
        Drive1.onDropDown = [this] { refresh(); };
        Drive1.onClick = [this] { m_chosen(); };
    }

    void DriveList::fill()
    {
        setEntries(m_system.currentDrive());
    }

    void DriveList::refresh()
    {
        setEntries(winapi::driveLetterOf(Drive1.text()).value_or('\0'));
    }

    void DriveList::setEntries(char selectLetter)
    {
        std::vector<std::string> entries = m_system.driveList(selectLetter);
        // The first entry is the fallback when none matches the letter, and -1 stands for an empty
        // list. For letter D among C, D and E the loop ends with 1.
        int selected = entries.empty() ? -1 : 0;
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            if (winapi::driveLetterOf(entries[i]) == winapi::driveLetter(selectLetter))
                selected = static_cast<int>(i);
        }
        Drive1.setItems(std::move(entries), selected);
        m_chosen();
    }
}
