#pragma once

#include <cstdint>

#include "winapi/records.h"

namespace vantrel::winapi
{
    // The shell32 and user32 calls that act on the toolkit's windows: the tray icon, the
    // cursor and the placement of a window. Each toolkit answers them for its own windows.
    class UserApi
    {
    public:
        UserApi() = default;
        UserApi(const UserApi &) = delete;
        UserApi &operator=(const UserApi &) = delete;
        UserApi(UserApi &&) = delete;
        UserApi &operator=(UserApi &&) = delete;
        virtual ~UserApi() = default;

        // NIM_ADD or NIM_DELETE of the icon named by the record's window and id. The icon's
        // notifications reach the record's window as its callback message, with the mouse
        // message as the notification code.
        virtual std::int32_t Shell_NotifyIconA(std::uint32_t message, NOTIFYICONDATA *data) = 0;
        // The cursor's position in screen pixels.
        virtual std::int32_t GetCursorPos(POINT *point) = 0;
        // Places the window at x, y with size cx, cy (pixels); HWND_TOPMOST keeps it above
        // other windows, SWP_SHOWWINDOW shows it, SWP_NOACTIVATE leaves the focus alone.
        virtual std::int32_t SetWindowPos(
                Handle window, std::intptr_t insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) = 0;
    };
}
