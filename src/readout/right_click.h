#pragma once

#include <QWidget>

namespace vantrel::shell
{
    class Program;
}

namespace vantrel::readout
{
    // The hidden window that owns the readout's context menu and handles its choices.
    class RightClick final : public QWidget
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(RightClick)

    public:
        explicit RightClick(shell::Program &program);
        ~RightClick() override;

    private:
        shell::Program &m_program;
    };
}
