#pragma once

#include <cstdint>

#include "qt/tray_icons.h"
#include "winapi/user_api.h"

namespace vantrel::qt
{
    class QtToolkit;

    // The calls on windows for the Qt toolkit's windows: the tray icons (TrayIcons), the
    // cursor from QCursor, and window placement through the window system.
    class QtUserApi final : public winapi::UserApi
    {
    public:
        explicit QtUserApi(QtToolkit &toolkit);
        ~QtUserApi() override;
        QtUserApi(const QtUserApi &) = delete;
        QtUserApi &operator=(const QtUserApi &) = delete;
        QtUserApi(QtUserApi &&) = delete;
        QtUserApi &operator=(QtUserApi &&) = delete;

        std::int32_t Shell_NotifyIconA(std::uint32_t message, winapi::NOTIFYICONDATA *data) override;
        std::int32_t GetCursorPos(winapi::POINT *point) override;
        std::int32_t SetWindowPos(winapi::Handle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                std::uint32_t flags) override;

    private:
        QtToolkit &m_toolkit;
        TrayIcons m_trayIcons;
    };
}
