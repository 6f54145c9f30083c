#pragma once

#include <cstdint>
#include <vector>

#include "winapi/user_api.h"

namespace vantrel::win32
{
    class Win32Toolkit;

    // The calls on windows as the system's own: the tray icon's record goes in the wide form of
    // its first version (NOTIFYICONDATAW_V1_SIZE), its tip turned from UTF-8; GetCursorPos and
    // SetWindowPos. The icons it
    // asked for come back by themselves when the taskbar is made (again: Explorer restarted).
    // While a pop-up menu of the program is open, a window kept on top keeps its place in
    // the stacking order, so that the menu stays above it.
    class Win32UserApi final : public winapi::UserApi
    {
    public:
        explicit Win32UserApi(Win32Toolkit &toolkit);

        std::int32_t Shell_NotifyIconA(std::uint32_t message, winapi::NOTIFYICONDATA *data) override;
        std::int32_t GetCursorPos(winapi::POINT *point) override;
        std::int32_t SetWindowPos(winapi::Handle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                std::uint32_t flags) override;

    private:
        void addIconsAgain();

        Win32Toolkit &m_toolkit;
        std::vector<winapi::NOTIFYICONDATA> m_icons;
    };
}
