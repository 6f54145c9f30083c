#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "winapi/user_api.h"

namespace vantrel::test
{
    class FakeToolkit;

    // The calls on windows for the fake toolkit's windows: a tray with one icon, a cursor
    // that the test places, and window placement that the test can read back.
    class FakeUser final : public winapi::UserApi
    {
    public:
        struct WindowPosCall
        {
            winapi::Handle window = 0;
            std::intptr_t insertAfter = 0;
            int x = 0;
            int y = 0;
            int cx = 0;
            int cy = 0;
            std::uint32_t flags = 0;
        };

        explicit FakeUser(FakeToolkit &toolkit);

        std::int32_t Shell_NotifyIconA(std::uint32_t message, winapi::NOTIFYICONDATA *data) override;
        std::int32_t GetCursorPos(winapi::POINT *point) override;
        std::int32_t SetWindowPos(winapi::Handle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                std::uint32_t flags) override;

        // Sends a notification code to the window of the tray icon, as the tray would.
        void sendTrayNotification(std::int32_t code);
        bool trayIconShown() const;
        std::string trayTip() const;
        const winapi::NOTIFYICONDATA &trayRecord() const;

        winapi::POINT cursor {};
        std::vector<WindowPosCall> windowPositions;
        int trayAdds = 0;
        int trayDeletes = 0;

    private:
        FakeToolkit &m_toolkit;
        bool m_trayShown = false;
        winapi::NOTIFYICONDATA m_tray {};
    };
}
