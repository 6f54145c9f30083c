#pragma once

#include <memory>

#include "contracts/twips_per_pixel.h"
#include "contracts/window_commands.h"
#include "measure/number_format.h"
#include "shell/window_slot.h"

namespace vantrel::toolkit
{
    class Toolkit;
}

namespace vantrel::winapi
{
    class SystemApi;
    class UserApi;
}

namespace vantrel::setup
{
    class Main;
    class MeasuringTimers;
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

    // What the program runs on: a window toolkit, the system calls, the calls on the
    // toolkit's windows, the user's number separators, and where the measuring timers tick.
    struct Platform
    {
        toolkit::Toolkit &toolkit;
        winapi::SystemApi &system;
        winapi::UserApi &user;
        measure::Separators separators;
        setup::MeasuringTimers &measuring;
    };

    // The running program: its five windows, each existing at most once, and the commands
    // the windows give about each other. Tray and Main stay loaded for the whole run; the
    // readout and the About window come and go; RightClick is made with the readout's first
    // menu and stays.
    class Program final : public contracts::WindowCommands
    {
    public:
        explicit Program(Platform platform);
        ~Program();
        Program(const Program &) = delete;
        Program &operator=(const Program &) = delete;
        Program(Program &&) = delete;
        Program &operator=(Program &&) = delete;

        // Loads Tray, whose load docks the icon and shows the setup window.
        void start();
        bool ended() const;

        void showReadout() override;
        void closeReadout() override;
        void popupReadoutMenu(std::optional<toolkit::PixelPoint> place) override;
        void showSetup() override;
        void showAbout() override;
        void closeAbout() override;
        // Unloads Tray, which removes the icon, then ends the event loop at once.
        void end() override;

        // The windows by their design names. The Linux start reaches the tray menu through them;
        // tests run the windows' handlers and read their controls through them, in the terms of
        // the layouts, which a lookup through the fake toolkit by name would only copy.
        Tray &tray();
        setup::Main &main();
        // The windows that come and go: nullptr while not loaded.
        readout::Show1 *show1() const;
        readout::RightClick *rightClick() const;
        about::AboutOrvik *aboutOrvik() const;
        const contracts::TwipsPerPixel &twipsPerPixel() const;

    private:
        Platform m_platform;
        contracts::TwipsPerPixel m_twipsPerPixel;
        bool m_mainLoaded = false;
        bool m_ended = false;

        // In this order, so that the windows that read the setup window go first.
        std::unique_ptr<setup::Main> m_main;
        std::unique_ptr<Tray> m_tray;
        std::unique_ptr<readout::RightClick> m_rightClick;
        WindowSlot m_show1;
        WindowSlot m_aboutOrvik;
    };
}
