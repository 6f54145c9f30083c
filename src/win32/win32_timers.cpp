/*
 * Ticks toolkit timers from SetTimer through two maps kept in step: start and stop look up a
 * timer's id in m_ids, fire looks up the timer of an id in m_timers.
 */
#include "win32/win32_timers.h"

#include "win32/windows_headers.h"

namespace vantrel::win32
{
    Win32TimerService::Win32TimerService(HWND__ *window)
        : m_window {window}
    { }

    Win32TimerService::~Win32TimerService()
    {
        for (const auto &[id, timer] : m_timers)
            ::KillTimer(m_window, id);
    }

    void Win32TimerService::start(toolkit::Timer &timer, int intervalMs)
    {
        std::uintptr_t &id = m_ids[&timer];
        // operator[] enters an unknown timer with id 0. As m_nextId starts at 1, 0 marks a timer
        // that has no id yet.
        if (id == 0)
        {
            id = m_nextId++;
            m_timers[id] = &timer;
        }
        ::SetTimer(m_window, id, static_cast<UINT>(intervalMs), nullptr);
    }

    void Win32TimerService::stop(toolkit::Timer &timer)
    {
        const auto found = m_ids.find(&timer);
        if (found == m_ids.end())
            return;
        ::KillTimer(m_window, found->second);
        m_timers.erase(found->second);
        m_ids.erase(found);
    }

    void Win32TimerService::fire(std::uintptr_t id)
    {
        const auto found = m_timers.find(id);
        if (found != m_timers.end())
            found->second->tick();
    }
}
