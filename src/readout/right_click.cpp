#include "readout/right_click.h"

#include <QAction>
#include <QMenu>

#include "setup/main_window.h"
#include "shell/program.h"

namespace vantrel::readout
{
    RightClick::RightClick(shell::Program &program)
        : m_program {program}
    {
        setObjectName(QStringLiteral("RightClick"));
        setWindowTitle(QStringLiteral("Form1"));

        // The menu has no parent widget: a pop-up with one would make the toolkit create this
        // never-shown window on screen as the pop-up's owner.
        mnuSub = std::make_unique<QMenu>(QStringLiteral("Submenu"));
        mnuSub->setObjectName(QStringLiteral("mnuSub"));
        const std::array<QString, 8> captions {
            QStringLiteral("MegaBytes"), QStringLiteral("KiloBytes"), QStringLiteral("Bytes"), QStringLiteral("-")
            , QStringLiteral("Control Panel"), QStringLiteral("Close"), QStringLiteral("-"), QStringLiteral("About")};
        for (std::size_t i = 0; i < captions.size(); ++i)
        {
            // A caption of a single dash makes the item a separator.
            QAction *item = (captions[i] == QLatin1String("-")) ? mnuSub->addSeparator()
                    : mnuSub->addAction(captions[i]);
            item->setObjectName(QStringLiteral("mnuCopy%1").arg(i));
            const auto index = static_cast<std::int16_t>(i);
            connect(item, &QAction::triggered, this, [this, index] { mnuCopy_Click(index); });
            mnuCopy[i] = item;
        }
    }

    RightClick::~RightClick() = default;

    QMenu *RightClick::submenu() const
    {
        return mnuSub.get();
    }

    QAction *RightClick::menuItem(int index) const
    {
        return mnuCopy.at(static_cast<std::size_t>(index));
    }

    void RightClick::mnuCopy_Click(std::int16_t Index)
    {
        if (Index == 0)
            m_program.main().selectOption(1);
        else if (Index == 1)
            m_program.main().selectOption(2);
        else if (Index == 2)
            m_program.main().selectOption(3);
        else if (Index == 4)
            m_program.main().show();
        else if (Index == 5)
            m_program.unloadShow1();
        else if (Index == 7)
            m_program.showAboutOrvik();
    }
}
