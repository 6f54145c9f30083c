#pragma once

#include <QWidget>

namespace vantrel::shell
{
    class Program;
}

namespace vantrel::readout
{
    // The readout strip: a borderless topmost bar that shows the free-space line.
    class Show1 final : public QWidget
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(Show1)

    public:
        explicit Show1(shell::Program &program);
        ~Show1() override;

        void Form_Load();
        // Stops the refresh and takes the window off the screen before it is deleted.
        void Form_Unload();
        // Shows the loaded window again (it may have been hidden).
        void showWindow();

    private:
        shell::Program &m_program;
    };
}
