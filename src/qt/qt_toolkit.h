#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include <QPoint>

#include "qt/qt_timers.h"
#include "toolkit/toolkit.h"
#include "winapi/records.h"

class QWidget;

namespace vantrel::qt
{
    // The window toolkit on Qt Widgets. Windows and picture boxes get handles here, which the
    // calls on windows (QtUserApi) take.
    class QtToolkit final : public toolkit::Toolkit
    {
    public:
        // Receives a window's callback message with its code (a tray icon's notification).
        using MessageHandler = std::function<void(std::uint32_t message, std::int32_t code)>;

        QtToolkit();
        ~QtToolkit() override;
        QtToolkit(const QtToolkit &) = delete;
        QtToolkit &operator=(const QtToolkit &) = delete;
        QtToolkit(QtToolkit &&) = delete;
        QtToolkit &operator=(QtToolkit &&) = delete;

        std::unique_ptr<toolkit::Form> createForm(const toolkit::FormSpec &layout, toolkit::FormEvents events) override;
        toolkit::TimerService &timers() override;
        toolkit::ScreenMetrics screen() const override;
        toolkit::Colour systemColour(toolkit::SystemColour colour) const override;
        bool reportsStackingChanges() const override;
        void beep() override;
        int messageBox(const std::string &text, int style, const std::string &title) override;
        std::optional<int> popupMenu(const toolkit::Menu &menu, std::optional<int> defaultItem,
                std::optional<toolkit::PixelPoint> place) override;
        void deferToEventLoop(std::function<void()> call) override;
        void postFromAnyThread(std::function<void()> call) override;
        void quit(int status) override;

        // Handles of windows and of the windows that receive callback messages.
        winapi::Handle addWindow(QWidget *window, MessageHandler handler = {});
        void removeWindow(winapi::Handle handle);
        QWidget *window(winapi::Handle handle) const;
        // Sends the message to the window of the handle, if it still has one.
        void sendMessage(winapi::Handle handle, std::uint32_t message, std::int32_t code) const;
        // The handle of the program icon.
        winapi::Handle programIconHandle() const;
        // Where the pop-up menus open until this is called again: at a place a tray host
        // gave (screen pixels), or at the cursor.
        void setPopupPlace(std::optional<QPoint> place);
        // The menu the tray icons' right-button release pops up, for tray hosts that draw
        // the menu themselves.
        void setTrayMenu(toolkit::Menu menu);
        const std::optional<toolkit::Menu> &trayMenu() const;
        // Until this is called again, a pop-up of the tray menu shows nothing and answers
        // with this item at once: the user chose it in the tray host's own menu. Any other
        // menu is then closed without a choice.
        void setPopupChoice(std::optional<int> item);

    private:
        struct Window
        {
            QWidget *widget = nullptr;
            MessageHandler handler;
        };

        QtTimerService m_timers;
        winapi::Handle m_nextHandle = 1;
        winapi::Handle m_iconHandle = 0;
        std::map<winapi::Handle, Window> m_windows;
        std::optional<QPoint> m_popupPlace;
        std::optional<toolkit::Menu> m_trayMenu;
        std::optional<int> m_popupChoice;
    };
}
