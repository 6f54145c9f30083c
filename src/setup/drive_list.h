#pragma once

#include <string>

#include <QComboBox>

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::setup
{
    // The drive list: the drives of the computer as "x: [label]" entries. It reads the drives
    // afresh each time it is opened, so a drive that appeared since shows up.
    class DriveList final : public QComboBox
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(DriveList)

    public:
        DriveList(winapi::SystemApi &system, QWidget *parent);
        ~DriveList() override;

        // Fills the list and selects the process's current drive.
        void fill();
        // Reads the drives again, keeping the selected drive.
        void refresh();
        // The selected entry, as the drive calls take it.
        const std::string &selectedEntry() const;

        void showPopup() override;

    private:
        void setEntries(char selectLetter);

        winapi::SystemApi &m_system;
        std::string m_selectedEntry;
    };
}
