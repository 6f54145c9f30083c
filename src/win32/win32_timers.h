#pragma once

#include <cstdint>
#include <map>

#include "toolkit/timer.h"

struct HWND__;

namespace vantrel::win32
{
    // The timers on SetTimer: each toolkit timer gets an id of its own on the toolkit's hidden
    // window, whose WM_TIMER messages tick it. Setting a timer again under its id restarts its
    // count. Ids are never reused, so a tick that was already queued for a stopped timer finds
    // nothing.
    class Win32TimerService final : public toolkit::TimerService
    {
    public:
        explicit Win32TimerService(HWND__ *window);
        ~Win32TimerService() override;
        Win32TimerService(const Win32TimerService &) = delete;
        Win32TimerService &operator=(const Win32TimerService &) = delete;
        Win32TimerService(Win32TimerService &&) = delete;
        Win32TimerService &operator=(Win32TimerService &&) = delete;

        void start(toolkit::Timer &timer, int intervalMs) override;
        void stop(toolkit::Timer &timer) override;

        // For the hidden window: the WM_TIMER of this id came.
        void fire(std::uintptr_t id);

    private:
        HWND__ *m_window;
        std::uintptr_t m_nextId = 1;
        std::map<toolkit::Timer *, std::uintptr_t> m_ids;
        std::map<std::uintptr_t, toolkit::Timer *> m_timers;
    };
}
