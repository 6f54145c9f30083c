#pragma once

#include <QWidget>

#include "shell/frame_watch.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace vantrel::shell
{
    class EventLabel;
    class Program;
}

namespace vantrel::about
{
    // The About window: logo, notices, the hover-revealed OK button, the hidden photograph
    // and note, and the system report.
    class AboutOrvik final : public QWidget
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(AboutOrvik)

    public:
        explicit AboutOrvik(shell::Program &program);
        ~AboutOrvik() override;

        // Hides the OK button, centres the window on the screen and shows it.
        void Form_Load();
        // Takes the window off the screen before it is deleted.
        void Form_Unload();
        // Brings the open window to the front, changing nothing else.
        void showWindow();

    protected:
        bool event(QEvent *event) override;
        void closeEvent(QCloseEvent *event) override;
        void mouseMoveEvent(QMouseEvent *event) override;

    private:
        void createControls();
        void loadPictures();
        void centre();

        void Form_MouseMove();
        void Label3_MouseMove();
        void Command2_Click();
        void Command1_Click();
        void Image1_Click();
        void Image2_Click();

        shell::Program &m_program;

        QPushButton *Command2 = nullptr;
        QPushButton *Command1 = nullptr;
        QPlainTextEdit *Text1 = nullptr;
        shell::EventLabel *Label1 = nullptr;
        shell::EventLabel *Label3 = nullptr;
        shell::EventLabel *Label2 = nullptr;
        QFrame *Line2 = nullptr;
        QFrame *Line1 = nullptr;
        shell::EventLabel *Label4 = nullptr;
        shell::EventLabel *Image2 = nullptr;
        shell::EventLabel *Image1 = nullptr;

        shell::FrameWatch m_frameWatch;
    };
}
