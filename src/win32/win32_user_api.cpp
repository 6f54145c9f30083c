#include "win32/win32_user_api.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "win32/wide_text.h"
#include "win32/win32_toolkit.h"

#include "win32/windows_headers.h"

namespace vantrel::win32
{
    namespace
    {
        bool sameIcon(const winapi::NOTIFYICONDATA &a, const winapi::NOTIFYICONDATA &b)
        {
            return (a.hWnd == b.hWnd) && (a.uID == b.uID);
        }

        // The record in the wide form of its first version: the tip, UTF-8 up to its NUL, in
        // UTF-16, cut to the 63 characters the record holds.
        ::NOTIFYICONDATAW wideRecord(const winapi::NOTIFYICONDATA &data)
        {
            ::NOTIFYICONDATAW record {};
            record.cbSize = NOTIFYICONDATAW_V1_SIZE;
            record.hWnd = fromInteger<HWND>(data.hWnd);
            record.uID = data.uID;
            record.uFlags = data.uFlags;
            record.uCallbackMessage = data.uCallbackMessage;
            record.hIcon = fromInteger<HICON>(data.hIcon);
            const std::string_view tip {data.szTip, std::size(data.szTip)};
            const std::wstring wideTip = wide(tip.substr(0, tip.find('\0')));
            wideTip.copy(record.szTip, std::min<std::size_t>(wideTip.size(), std::size(record.szTip) - 1));
            return record;
        }
    }

    Win32UserApi::Win32UserApi(Win32Toolkit &toolkit)
        : m_toolkit {toolkit}
    {
        toolkit.onBroadcast("TaskbarCreated", [this] { addIconsAgain(); });
    }

    // The record goes to the system in its wide form, so that the tip may hold any letter.
    std::int32_t Win32UserApi::Shell_NotifyIconA(std::uint32_t message, winapi::NOTIFYICONDATA *data)
    {
        if (data == nullptr)
            return 0;
        ::NOTIFYICONDATAW record = wideRecord(*data);
        const BOOL done = ::Shell_NotifyIconW(message, &record);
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
        for (const winapi::NOTIFYICONDATA &icon : m_icons)
        {
            ::NOTIFYICONDATAW record = wideRecord(icon);
            ::Shell_NotifyIconW(NIM_ADD, &record);
        }
    }
}
