#pragma once

#include <cstdint>

#include <QColor>
#include <QWidget>

#include "winapi/desktop_api.h"
#include "winapi/timer.h"

namespace vantrel::shell
{
    class EventLabel;
    class Program;
}

namespace vantrel::readout
{
    // The readout strip: a borderless topmost bar that shows the free-space line. Its place
    // and size are held in twips, as the window's Left, Top, Width and Height; the window
    // system gets them in whole pixels.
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

    protected:
        bool event(QEvent *event) override;
        void closeEvent(QCloseEvent *event) override;
        void keyReleaseEvent(QKeyEvent *event) override;

    private:
        void createControls();
        void loadPictures();
        int pixelsX(double twips) const;
        int pixelsY(double twips) const;
        void topmost();
        void moveTo(float left, float top);
        void releaseHeldDeletion();

        void Timer1_Timer();
        void Text1_MouseDown();
        void Text1_MouseMove();
        void Text1_MouseUp(Qt::MouseButton button);
        void Text1_DblClick();
        void Image1_DblClick();
        void Form_KeyUp(int keyCode, int shift);

        shell::Program &m_program;
        winapi::ScreenMetrics m_screen;

        winapi::Timer Timer1;
        shell::EventLabel *Image1 = nullptr;
        shell::EventLabel *Image2 = nullptr;
        shell::EventLabel *Text1 = nullptr;

        // Left, Top, Width and Height in twips, from the design-time layout.
        float m_left = 1905;
        float m_top = 1515;
        float m_width = 3615;
        float m_height = 255;

        std::int16_t dragging = 0;
        std::int32_t dragLastX = 0;
        std::int32_t dragLastY = 0;
        // The button of the last press on a control: a double-click comes with the same one.
        Qt::MouseButton m_pressedButton = Qt::NoButton;

        QColor m_textColour;
        qreal m_pictureRatio = 0;
        bool m_loaded = false;
        int m_menuDepth = 0;
        bool m_deletionHeld = false;
    };
}
