#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "qt/tray_activation.h"
#include "winapi/user_api.h"

class QSystemTrayIcon;

namespace vantrel::qt
{
    class QtToolkit;

    // The calls on windows for the Qt toolkit's windows: the tray icon on QSystemTrayIcon,
    // the cursor from QCursor, and window placement through the window system.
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
        struct TrayEntry
        {
            std::unique_ptr<QSystemTrayIcon> icon;
            winapi::Handle window = 0;
            std::uint32_t callbackMessage = 0;
            TrayActivation activation;
        };

        void deliver(std::uint64_t key, std::int32_t code);

        QtToolkit &m_toolkit;
        std::map<std::uint64_t, TrayEntry> m_trayIcons;   // by window handle and icon id
    };
}
