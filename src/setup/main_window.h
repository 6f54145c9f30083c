#pragma once

#include <QColor>
#include <QWidget>

#include "measure/free_space.h"
#include "shell/frame_watch.h"
#include "winapi/timer.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace vantrel::shell
{
    class EventLabel;
    class Program;
}

namespace vantrel::setup
{
    class DriveList;

    // The setup window: drive, unit, background and text colour. It hosts the measurement,
    // and its caption carries the free-space line that the other windows read.
    class Main final : public QWidget
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(Main)

    public:
        explicit Main(shell::Program &program);
        ~Main() override;

        void Form_Load();

        // The choices the other windows read.
        QColor sampleTextColor() const;
        QString backgroundChoice() const;
        QString unitChoice() const;
        int colourSliderPosition() const;
        // Selects Option1, Option2 or Option3 (1 to 3), running its click handling on a change.
        void selectOption(int number);

    protected:
        void closeEvent(QCloseEvent *event) override;
        bool event(QEvent *event) override;

    private:
        void createControls();
        void centre();

        void Combo1_Click();
        void Combo2_Click();
        void Slider1_Change();
        void Command1_Click();
        void Image1_Click();
        void Option1_Click();
        void Option2_Click();
        void Option3_Click();
        void Timer1_Timer();
        void Timer2_Timer();
        void Timer3_Timer();
        void Timer4_Timer();

        void measure(measure::Unit unit);
        void errorPath();

        shell::Program &m_program;

        winapi::Timer Timer4;
        QComboBox *Combo1 = nullptr;
        QPushButton *Command1 = nullptr;
        QRadioButton *Option3 = nullptr;
        DriveList *Drive1 = nullptr;
        winapi::Timer Timer3;
        winapi::Timer Timer2;
        winapi::Timer Timer1;
        QRadioButton *Option2 = nullptr;
        QRadioButton *Option1 = nullptr;
        QComboBox *Combo2 = nullptr;
        QFrame *Line1 = nullptr;
        shell::EventLabel *Image1 = nullptr;
        QLabel *Label5 = nullptr;
        QLabel *Label4 = nullptr;
        QLabel *Label3 = nullptr;
        QSlider *Slider1 = nullptr;
        QLabel *Label2 = nullptr;
        QLabel *Label1 = nullptr;

        QColor m_sampleTextColor;
        bool m_errorBoxOpen = false;
        shell::FrameWatch m_frameWatch;
    };
}
