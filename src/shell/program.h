#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QPointer>

#include "measure/number_format.h"

namespace vantrel::winapi
{
    class DesktopApi;
    class SystemApi;
}

namespace vantrel::setup
{
    class Main;
}

namespace vantrel::readout
{
    class RightClick;
    class Show1;
}

namespace vantrel::about
{
    class AboutOrvik;
}

namespace vantrel::shell
{
    class Tray;

    // The running program: its platform calls and its five windows, each existing at most once.
    // Showing a window that is not loaded loads it first; unloading destroys it, and a later
    // show loads it afresh. Tray and Main stay loaded for the whole run.
    class Program final
    {
    public:
        using ExitHandler = std::function<void(int status)>;

        Program(std::unique_ptr<winapi::SystemApi> system, std::unique_ptr<winapi::DesktopApi> desktop
                , measure::Separators separators);
        ~Program();
        Program(const Program &) = delete;
        Program &operator=(const Program &) = delete;
        Program(Program &&) = delete;
        Program &operator=(Program &&) = delete;

        // Loads Tray, whose load docks the icon and shows the setup window.
        void start();
        // The ending operation: unload Tray (removing the icon), then end at once.
        void end();
        bool ended() const;
        // What ending does after the icon is gone; QCoreApplication::exit by default.
        void setExitHandler(ExitHandler handler);

        winapi::SystemApi &system();
        winapi::DesktopApi &desktop();
        const measure::Separators &separators() const;

        Tray &tray();
        setup::Main &main();

        // The readout strip: nullptr while it is not loaded.
        readout::Show1 *show1() const;
        void showShow1();
        void unloadShow1();
        readout::RightClick &rightClick();

        // The About window: nullptr while it is not loaded.
        about::AboutOrvik *aboutOrvik() const;
        void showAboutOrvik();
        void unloadAboutOrvik();

        // The screen's twips per pixel, 0 until the readout has loaded once.
        std::int16_t twipsPerPixelX = 0;
        std::int16_t twipsPerPixelY = 0;

    private:
        std::unique_ptr<winapi::SystemApi> m_system;
        std::unique_ptr<winapi::DesktopApi> m_desktop;
        measure::Separators m_separators;
        ExitHandler m_exitHandler;
        bool m_ended = false;

        std::unique_ptr<Tray> m_tray;
        std::unique_ptr<setup::Main> m_main;
        std::unique_ptr<readout::RightClick> m_rightClick;
        QPointer<readout::Show1> m_show1;
        QPointer<about::AboutOrvik> m_aboutOrvik;
    };
}
