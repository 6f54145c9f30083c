#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/toolkit.h"
#include "win32/win32_timers.h"

struct HBITMAP__;
struct HFONT__;
struct HICON__;
struct HINSTANCE__;
struct HWND__;

namespace vantrel::win32
{
    // Whether a click activates the borderless window. On Windows it does, like any window's,
    // so the keyboard reaches it and Alt+F4 closes it. Under Wine a pop-up that was active
    // and then moves is handed to the X window manager for good, and other always-on-top
    // windows can cover it there: under Wine it never takes the activation.
    enum class BorderlessActivation
    {
        OnClick,
        Never
    };

    // OnClick on Windows; Never under Wine (its ntdll exports wine_get_version), unless the
    // environment variable VANTREL_STRIP_ACTIVATES is 1, which lets a test under Wine take
    // the path of Windows.
    BorderlessActivation borderlessActivationHere();

    // The window toolkit on the Windows API: forms on top-level windows with real Windows
    // controls, timers on SetTimer, message boxes, pop-up menus and the message loop. A
    // hidden top-level window of its own receives the timers' ticks, the session's end and
    // the broadcasts of the shell.
    //
    // Calls deferred to the event loop run in the message loop of run(), between two messages,
    // never in the nested loop of a message box or a menu. Every window procedure of the
    // toolkit runs its handling inside a Handling scope, so that the loop is woken when the
    // outermost handling ends with calls waiting.
    class Win32Toolkit final : public toolkit::Toolkit
    {
    public:
        Win32Toolkit(HINSTANCE__ *instance, BorderlessActivation borderless);
        ~Win32Toolkit() override;
        Win32Toolkit(const Win32Toolkit &) = delete;
        Win32Toolkit &operator=(const Win32Toolkit &) = delete;
        Win32Toolkit(Win32Toolkit &&) = delete;
        Win32Toolkit &operator=(Win32Toolkit &&) = delete;

        std::unique_ptr<toolkit::Form> createForm(const toolkit::FormSpec &layout, toolkit::FormEvents events) override;
        toolkit::TimerService &timers() override;
        toolkit::ScreenMetrics screen() const override;
        toolkit::Colour systemColour(toolkit::SystemColour colour) const override;
        void beep() override;
        int messageBox(const std::string &text, int style, const std::string &title) override;
        std::optional<int> popupMenu(const toolkit::Menu &menu, std::optional<int> defaultItem,
                std::optional<toolkit::PixelPoint> place) override;
        void deferToEventLoop(std::function<void()> call) override;
        void postFromAnyThread(std::function<void()> call) override;
        void quit(int status) override;

        // Runs the message loop until quit(); returns the exit status. Calls still deferred
        // when the loop ends run before it returns.
        int run();
        // The session ends (log-off or shutdown); it runs before the process may go.
        std::function<void()> onSessionEnd;
        // Runs the call whenever the window message registered under this name is broadcast
        // to the top-level windows (the shell's "TaskbarCreated").
        void onBroadcast(const char *name, std::function<void()> call);

        // A pop-up menu of the program is open.
        bool menuOpen() const;

        // What the forms and controls share.
        HINSTANCE__ *instance() const;
        BorderlessActivation borderlessActivation() const;
        // The screen's dots per inch, which the process is aware of.
        int dotsPerInch() const;
        // The program icon at a size in pixels, and a stored picture (nullptr: none).
        HICON__ *programIcon(int size);
        HBITMAP__ *picture(toolkit::PictureId picture);
        // A layout's font at the screen's dots per inch; no face: fallback's, else the system's.
        HFONT__ *font(const toolkit::Font &font, const toolkit::Font &fallback = {});

        class Handling
        {
        public:
            explicit Handling(Win32Toolkit &toolkit);
            ~Handling();
            Handling(const Handling &) = delete;
            Handling &operator=(const Handling &) = delete;
            Handling(Handling &&) = delete;
            Handling &operator=(Handling &&) = delete;

        private:
            Win32Toolkit &m_toolkit;
        };

        // For the hidden window's procedure.
        std::intptr_t handleMessage(HWND__ *window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    private:
        void runDeferred();

        HINSTANCE__ *m_instance;
        BorderlessActivation m_borderless;
        int m_dotsPerInchX = 96;
        int m_dotsPerInchY = 96;
        // Before the hidden window, whose making already runs its procedure.
        int m_depth = 1;
        bool m_runningDeferred = false;
        int m_menusOpen = 0;
        std::vector<std::function<void()>> m_deferred;
        std::mutex m_postedMutex;
        std::vector<std::function<void()>> m_posted;   // from other threads, under the mutex
        std::map<unsigned, std::function<void()>> m_broadcasts;
        std::map<int, HICON__ *> m_icons;
        std::map<toolkit::PictureId, HBITMAP__ *> m_pictures;
        std::map<std::pair<std::string, int>, HFONT__ *> m_fonts;
        HWND__ *m_hidden;
        Win32TimerService m_timers;
    };
}
