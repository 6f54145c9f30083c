#include "setup/drive_list.h"

#include <vector>

#include "winapi/system_api.h"

namespace vantrel::setup
{
    DriveList::DriveList(winapi::SystemApi &system, QWidget *parent)
        : QComboBox(parent)
        , m_system {system}
    {
        connect(this, &QComboBox::currentTextChanged, this, [this](const QString &text) {
            m_selectedEntry = text.toStdString();
        });
    }

    DriveList::~DriveList() = default;

    void DriveList::fill()
    {
        setEntries(m_system.currentDrive());
    }

    void DriveList::refresh()
    {
        setEntries(m_selectedEntry.empty() ? '\0' : m_selectedEntry.front());
    }

    const std::string &DriveList::selectedEntry() const
    {
        return m_selectedEntry;
    }

    void DriveList::showPopup()
    {
        refresh();
        QComboBox::showPopup();
    }

    void DriveList::setEntries(char selectLetter)
    {
        const std::vector<std::string> entries = m_system.driveList(selectLetter);
        QStringList items;
        int selected = entries.empty() ? -1 : 0;
        for (const std::string &entry : entries)
        {
            if (!entry.empty() && (entry.front() == selectLetter))
                selected = static_cast<int>(items.size());
            items.append(QString::fromStdString(entry));
        }
        if ((items.size() == count()) && (selected == currentIndex()))
        {
            bool same = true;
            for (int i = 0; same && (i < count()); ++i)
                same = (itemText(i) == items.at(i));
            if (same)
                return;
        }
        const QSignalBlocker blocker(this);
        clear();
        addItems(items);
        setCurrentIndex(selected);
        m_selectedEntry = currentText().toStdString();
    }
}
