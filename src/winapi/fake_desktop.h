#pragma once

#include <deque>
#include <map>
#include <vector>

#include <QIcon>
#include <QString>

#include "winapi/desktop_api.h"

namespace vantrel::winapi
{
    // A scriptable desktop for headless tests: the tray, cursor, screen, message boxes and
    // pop-up menus are answered by the test, and every call is recorded.
    class FakeDesktop final : public DesktopApi
    {
    public:
        struct MessageBoxCall
        {
            QString text;
            int style = 0;
            QString title;
        };
        struct WindowPosCall
        {
            QWidget *window = nullptr;
            std::intptr_t insertAfter = 0;
            int x = 0;
            int y = 0;
            int cx = 0;
            int cy = 0;
            std::uint32_t flags = 0;
        };
        using MenuChooser = std::function<QAction *(QMenu *menu)>;

        FakeDesktop() = default;
        ~FakeDesktop() override = default;
        FakeDesktop(const FakeDesktop &) = delete;
        FakeDesktop &operator=(const FakeDesktop &) = delete;
        FakeDesktop(FakeDesktop &&) = delete;
        FakeDesktop &operator=(FakeDesktop &&) = delete;

        // Sends a notification code to the window of the tray icon, as the tray would.
        void sendTrayNotification(std::int32_t code);
        bool trayIconShown() const;
        QString trayTip() const;

        ScreenMetrics screenMetrics {15360, 11520, 15, 15};
        POINT cursor {};
        std::deque<int> messageBoxAnswers;       // answers in turn; IDRETRY / IDOK when empty
        std::function<void(const MessageBoxCall &)> onMessageBox;   // runs while the box is "open"
        std::vector<MessageBoxCall> messageBoxes;
        std::vector<WindowPosCall> windowPositions;
        MenuChooser chooseMenuItem;              // nothing chosen when unset
        std::vector<QAction *> menuDefaults;     // default item of each pop-up
        int beeps = 0;
        int trayAdds = 0;
        int trayDeletes = 0;

        std::uint32_t registerNotifyWindow(NotifyHandler handler) override;
        void unregisterNotifyWindow(std::uint32_t handle) override;
        std::uint32_t registerIcon(const QIcon &icon) override;
        std::int32_t Shell_NotifyIconA(std::uint32_t message, NOTIFYICONDATA *data) override;
        std::int32_t GetCursorPos(POINT *point) override;
        std::int32_t SetWindowPos(QWidget *window, std::intptr_t insertAfter, int x, int y, int cx, int cy
                , std::uint32_t flags) override;
        ScreenMetrics screen() const override;
        void beep() override;
        int messageBox(const QString &text, int style, const QString &title) override;
        void popupMenu(QMenu *menu, QAction *defaultItem) override;

    private:
        std::uint32_t m_nextHandle = 1;
        std::map<std::uint32_t, NotifyHandler> m_notifyWindows;
        bool m_trayShown = false;
        NOTIFYICONDATA m_tray {};
    };
}
