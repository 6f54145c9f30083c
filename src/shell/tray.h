#pragma once

#include <memory>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "winapi/records.h"

namespace vantrel::toolkit
{
    class Toolkit;
}

namespace vantrel::winapi
{
    class UserApi;
}

namespace vantrel::contracts
{
    class SetupChoices;
    class WindowCommands;
}

namespace vantrel::shell
{
    // The start-up window, never shown: it docks the tray icon, receives the icon's
    // notifications, pops up the tray menu and removes the icon when it is unloaded.
    class Tray final
    {
    public:
        Tray(toolkit::Toolkit &toolkit, winapi::UserApi &user, const contracts::SetupChoices &choices,
                contracts::WindowCommands &commands);
        ~Tray();
        Tray(const Tray &) = delete;
        Tray &operator=(const Tray &) = delete;
        Tray(Tray &&) = delete;
        Tray &operator=(Tray &&) = delete;

        void Form_Load();
        void Form_Unload();

        const toolkit::Menu &menu() const;
        toolkit::Form &form();

        toolkit::PictureBox pichook;

    private:
        void createMenus();
        // The tray callback: a mouse move on pichook whose x, in twips, carries the code.
        void pichook_MouseMove(double x);
        void mnuBar_Click(int index);
        void mnuShow_Click();
        void visible_Click();
        void mnuabout_Click();
        void mnuMain_Click();

        toolkit::Toolkit &m_toolkit;
        winapi::UserApi &m_user;
        const contracts::SetupChoices &m_choices;
        contracts::WindowCommands &m_commands;

        toolkit::Menu mnuBar;
        winapi::NOTIFYICONDATA m_iconData {};
        bool m_loaded = false;
        bool m_callbackBusy = false;
        std::unique_ptr<toolkit::Form> m_form;
    };
}
