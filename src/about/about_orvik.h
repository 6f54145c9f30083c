#pragma once

#include <QWidget>

namespace vantrel::shell
{
    class Program;
}

namespace vantrel::about
{
    // The About window: logo, notices, the hover-revealed OK button and the system report.
    class AboutOrvik final : public QWidget
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(AboutOrvik)

    public:
        explicit AboutOrvik(shell::Program &program);
        ~AboutOrvik() override;

        void Form_Load();
        // Takes the window off the screen before it is deleted.
        void Form_Unload();
        // Brings the open window to the front, changing nothing else.
        void showWindow();

    private:
        shell::Program &m_program;
    };
}
