#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QString>

#include "winapi/records.h"

class QAction;
class QIcon;
class QMenu;
class QWidget;

namespace vantrel::winapi
{
    // The screen as the window layouts see it: its size in twips and its twips per pixel.
    struct ScreenMetrics
    {
        int widthTwips = 0;
        int heightTwips = 0;
        int twipsPerPixelX = 15;
        int twipsPerPixelY = 15;
    };

    // Message box styles and answers in their Windows values.
    inline constexpr int MB_OK = 0;
    inline constexpr int MB_RETRYCANCEL = 5;
    inline constexpr int MB_ICONSTOP = 16;
    inline constexpr int IDOK = 1;
    inline constexpr int IDCANCEL = 2;
    inline constexpr int IDRETRY = 4;

    // The calls of the program that need the window toolkit: the tray icon, the cursor, the
    // placement of a window, the screen, message boxes, pop-up menus and the beep.
    class DesktopApi
    {
    public:
        // Receives the tray icon's notifications: the record's callback message with the
        // notification code (a mouse message number) as its argument.
        using NotifyHandler = std::function<void(std::uint32_t message, std::int32_t code)>;

        DesktopApi() = default;
        DesktopApi(const DesktopApi &) = delete;
        DesktopApi &operator=(const DesktopApi &) = delete;
        DesktopApi(DesktopApi &&) = delete;
        DesktopApi &operator=(DesktopApi &&) = delete;
        virtual ~DesktopApi() = default;

        // Handles that the records carry in place of window and icon handles.
        virtual std::uint32_t registerNotifyWindow(NotifyHandler handler) = 0;
        virtual void unregisterNotifyWindow(std::uint32_t handle) = 0;
        virtual std::uint32_t registerIcon(const QIcon &icon) = 0;

        virtual std::int32_t Shell_NotifyIconA(std::uint32_t message, NOTIFYICONDATA *data) = 0;
        virtual std::int32_t GetCursorPos(POINT *point) = 0;
        // Places the window at x, y with size cx, cy (pixels); HWND_TOPMOST keeps it above
        // other windows, SWP_SHOWWINDOW shows it, SWP_NOACTIVATE leaves the focus alone.
        virtual std::int32_t SetWindowPos(QWidget *window, std::intptr_t insertAfter, int x, int y, int cx, int cy
                , std::uint32_t flags) = 0;

        virtual ScreenMetrics screen() const = 0;
        virtual void beep() = 0;
        // A modal message box with plain text; returns IDOK, IDRETRY or IDCANCEL.
        virtual int messageBox(const QString &text, int style, const QString &title) = 0;
        // Pops up the menu at the cursor and waits until it closes; a chosen item has been
        // triggered when this returns. The default item is shown in bold.
        virtual void popupMenu(QMenu *menu, QAction *defaultItem) = 0;
    };
}
