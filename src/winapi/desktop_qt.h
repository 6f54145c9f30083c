/*
 * Declares the Qt desktop and the state behind its tray icons. One counter numbers windows and
 * icons, two maps resolve those numbers, and a third holds the live tray icons, each of which
 * refers to its window by handle, not by pointer. A window can therefore be unregistered while its
 * icon is still shown; clicks then reach nobody.
 */
#pragma once

#include <map>
#include <memory>

#include <QIcon>
#include <QPointer>

#include "winapi/desktop_api.h"
#include "winapi/tray_activation.h"

class QSystemTrayIcon;

namespace vantrel::winapi
{
    // The desktop calls on Qt: QSystemTrayIcon for the tray, QCursor, QScreen and the
    // window system of the running platform plugin.
    class DesktopQt final : public DesktopApi
    {
    public:
        DesktopQt();
        // Defined in the source file, where QSystemTrayIcon is a complete type, as the unique_ptr
        // in TrayEntry needs for deletion.
        ~DesktopQt() override;
        DesktopQt(const DesktopQt &) = delete;
        DesktopQt &operator=(const DesktopQt &) = delete;
        DesktopQt(DesktopQt &&) = delete;
        DesktopQt &operator=(DesktopQt &&) = delete;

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
        struct TrayEntry
        {
            std::unique_ptr<QSystemTrayIcon> icon;
            std::uint32_t window = 0;
            // 0 when the icon asked for no notifications.
            std::uint32_t callbackMessage = 0;
            TrayActivation activation;
        };

        void deliver(std::uint64_t key, std::int32_t code);

        // Starts at 1, so a record's default handle of 0 matches no early registration.
        std::uint32_t m_nextHandle = 1;
        std::map<std::uint32_t, NotifyHandler> m_notifyWindows;
        std::map<std::uint32_t, QIcon> m_icons;
        std::map<std::uint64_t, TrayEntry> m_trayIcons;   // by window handle and icon id
    };
}
