#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QWidget>

class QAction;
class QMenu;

namespace vantrel::shell
{
    class Program;
}

namespace vantrel::readout
{
    // The hidden window that owns the readout's context menu and handles its choices. It is
    // never shown; only the items of its menu are, as a pop-up.
    class RightClick final : public QWidget
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(RightClick)

    public:
        explicit RightClick(shell::Program &program);
        ~RightClick() override;

        // The menu entry mnuSub, whose items pop up, and its item mnuCopy(index).
        QMenu *submenu() const;
        QAction *menuItem(int index) const;

    private:
        void mnuCopy_Click(std::int16_t Index);

        shell::Program &m_program;
        std::unique_ptr<QMenu> mnuSub;
        std::array<QAction *, 8> mnuCopy {};
    };
}
