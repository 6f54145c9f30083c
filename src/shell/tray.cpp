/*
 * Docks an icon in the notification area and turns its mouse messages into program commands.
 * Form_Load registers the icon with pichook's window as the receiver, so a notification arrives as
 * a mouse move, is decoded in pichook_MouseMove and, for a menu choice, goes through mnuBar_Click
 * to the command interface. Form_Unload removes the icon by the same window and id.
 */
#include "shell/tray.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "contracts/setup_choices.h"
#include "contracts/window_commands.h"
#include "measure/shown_line.h"
#include "toolkit/toolkit.h"
#include "winapi/user_api.h"

namespace vantrel::shell
{
    namespace
    {
        constexpr char TipText[] = "Orvik Vantrel";
        constexpr std::uint32_t IconId = 1;

        // The items of the tray menu, in their order.
        enum MenuItem
        {
            // The values are positions in mnuBar.items, with the separator counted: tidak is 2, so
            // About is 3 and Quit 4. A change in createMenus() needs the same change here.
            mnuShow,
            visible,
            tidak,
            mnuabout,
            mnuMain
        };
    }

    Tray::Tray(toolkit::Toolkit &toolkit, winapi::UserApi &user, const contracts::SetupChoices &choices,
            contracts::WindowCommands &commands)
        : m_toolkit {toolkit}
        , m_user {user}
        , m_choices {choices}
        , m_commands {commands}
    {
        createMenus();
        m_form = toolkit.createForm({.name = "Tray",
                                            .style = toolkit::FormStyle::Hidden,
                                            .caption = "Form1",
                                            .design = {2775, 3405, 2700, 1335},
                                            .programIcon = true},
                {});
        // Set before the box is added to the form, so no callback can find the handler empty.
        pichook.onMouseMove = [this](double x) { pichook_MouseMove(x); };
        m_form->addPictureBox(pichook, {.name = "pichook", .rect = {960, 360, 855, 555}});
    }

    Tray::~Tray() = default;

    void Tray::createMenus()
    {
        mnuBar.caption = "PopupMenu";
        mnuBar.items = {"Show Free Space!", "Control Panel", "-", "About", "Quit"};
    }

    const toolkit::Menu &Tray::menu() const
    {
        return mnuBar;
    }

    toolkit::Form &Tray::form()
    {
        return *m_form;
    }

    void Tray::Form_Load()
    {
        m_iconData = {};
        m_iconData.cbSize = sizeof(winapi::NOTIFYICONDATA);
        m_iconData.hWnd = pichook.handle();
        m_iconData.uID = IconId;
        m_iconData.uFlags = winapi::NIF_MESSAGE | winapi::NIF_ICON | winapi::NIF_TIP;
        m_iconData.uCallbackMessage = winapi::WM_MOUSEMOVE;
        m_iconData.hIcon = m_form->iconHandle();
        std::fill(std::begin(m_iconData.szTip), std::end(m_iconData.szTip), ' ');
        // The copy includes the terminating zero, which ends the tip after its 13 characters; the
        // blanks behind it are not shown. szTip must hold at least 14 bytes.
        std::memcpy(m_iconData.szTip, TipText, sizeof(TipText));
        m_user.Shell_NotifyIconA(winapi::NIM_ADD, &m_iconData);
        m_loaded = true;

        m_form->hide();
        m_commands.showSetup();
    }

    void Tray::Form_Unload()
    {
        // Without a docked icon there is nothing to delete, so a second unload, or one before the
        // load, does nothing.
        if (!m_loaded)
            return;
        m_loaded = false;
        m_iconData.cbSize = sizeof(winapi::NOTIFYICONDATA);
        m_iconData.hWnd = pichook.handle();
        m_iconData.uID = IconId;
        m_user.Shell_NotifyIconA(winapi::NIM_DELETE, &m_iconData);
    }

    void Tray::pichook_MouseMove(double x)
    {
        // Undoes the toolkit's scaling: at 15 twips per pixel a right-button release, code 517,
        // arrives as 7755 and divides back to 517. Rounding keeps a quotient just under a whole
        // number from becoming the code below.
        const auto code = static_cast<std::int32_t>(std::lround(x / m_toolkit.screen().twipsPerPixelX));
        // Callbacks that come while the box or the menu is open are dropped, not queued.
        if (m_callbackBusy)
            return;
        m_callbackBusy = true;
        switch (code)
        {
        case winapi::WM_LBUTTONDBLCLK:
            m_toolkit.messageBox(measure::shownLine(m_choices.freeSpaceLine()), toolkit::MB_OK, "Vantrel");
            break;
        case winapi::WM_RBUTTONUP:
            // Without a choice the result is empty and no command runs. A chosen command runs with
            // the busy flag still set, so callbacks during it are dropped as well.
            if (const std::optional<int> chosen = m_toolkit.popupMenu(mnuBar, std::nullopt, std::nullopt))
                mnuBar_Click(*chosen);
            break;
        default:
            break;
        }
        m_callbackBusy = false;
    }

    void Tray::mnuBar_Click(int index)
    {
        switch (index)
        {
        case mnuShow:
            mnuShow_Click();
            break;
        case visible:
            visible_Click();
            break;
        case mnuabout:
            mnuabout_Click();
            break;
        case mnuMain:
            mnuMain_Click();
            break;
        default:
            break;
        }
    }

    void Tray::mnuShow_Click()
    {
        m_commands.showReadout();
    }

    void Tray::visible_Click()
    {
        m_commands.showSetup();
    }

    void Tray::mnuabout_Click()
    {
        m_commands.showAbout();
    }

    void Tray::mnuMain_Click()
    {
        // This unloads Tray but does not destroy it, so pichook_MouseMove can still clear its busy
        // flag on the way back.
        m_commands.end();
    }
}
