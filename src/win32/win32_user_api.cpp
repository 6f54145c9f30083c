#include "win32/win32_user_api.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "win32/win32_toolkit.h"

#include "win32/windows_headers.h"

namespace vantrel::win32
{
    // Our records have the layout of the platform's: the tray icon's in its first version
    // (88 bytes in 32-bit builds, 104 in 64-bit ones).
    static_assert(static_cast<std::size_t>(NOTIFYICONDATAA_V1_SIZE) == sizeof(winapi::NOTIFYICONDATA));
    static_assert(offsetof(::NOTIFYICONDATAA, hWnd) == offsetof(winapi::NOTIFYICONDATA, hWnd));
    static_assert(offsetof(::NOTIFYICONDATAA, hIcon) == offsetof(winapi::NOTIFYICONDATA, hIcon));
    static_assert(offsetof(::NOTIFYICONDATAA, szTip) == offsetof(winapi::NOTIFYICONDATA, szTip));
    static_assert(sizeof(::POINT) == sizeof(winapi::POINT));

    namespace
    {
        bool sameIcon(const winapi::NOTIFYICONDATA &a, const winapi::NOTIFYICONDATA &b)
        {
            return (a.hWnd == b.hWnd) && (a.uID == b.uID);
        }
    }

    Win32UserApi::Win32UserApi(Win32Toolkit &toolkit)
        : m_toolkit {toolkit}
    {
        toolkit.onBroadcast("TaskbarCreated", [this] { addIconsAgain(); });
    }

    // The record goes to the system in its platform form and comes back from it, as the
    // system may write to it.
    std::int32_t Win32UserApi::Shell_NotifyIconA(std::uint32_t message, winapi::NOTIFYICONDATA *data)
    {
        if (data == nullptr)
            return 0;
        ::NOTIFYICONDATAA record {};
        std::memcpy(&record, data, sizeof(winapi::NOTIFYICONDATA));
        const BOOL done = ::Shell_NotifyIconA(message, &record);
        std::memcpy(static_cast<void *>(data), &record, sizeof(winapi::NOTIFYICONDATA));
        // An icon asked for before the taskbar was there (the program started with the
        // session) comes once the taskbar is made, like one the taskbar lost.
        std::erase_if(m_icons, [data](const winapi::NOTIFYICONDATA &icon) { return sameIcon(icon, *data); });
        if (message == NIM_ADD)
            m_icons.push_back(*data);
        return done;
    }

    std::int32_t Win32UserApi::GetCursorPos(winapi::POINT *point)
    {
        if (point == nullptr)
            return 0;
        ::POINT cursor {};
        const BOOL done = ::GetCursorPos(&cursor);
        point->x = cursor.x;
        point->y = cursor.y;
        return done;
    }

    std::int32_t Win32UserApi::SetWindowPos(
            winapi::Handle window, std::intptr_t insertAfter, int x, int y, int cx, int cy, std::uint32_t flags)
    {
        if (m_toolkit.menuOpen())
            flags |= SWP_NOZORDER;
        return ::SetWindowPos(fromInteger<HWND>(window), fromInteger<HWND>(insertAfter), x, y, cx, cy, flags);
    }

    void Win32UserApi::addIconsAgain()
    {
        for (winapi::NOTIFYICONDATA &icon : m_icons)
        {
            ::NOTIFYICONDATAA record {};
            std::memcpy(&record, &icon, sizeof(winapi::NOTIFYICONDATA));
            ::Shell_NotifyIconA(NIM_ADD, &record);
        }
    }
}
