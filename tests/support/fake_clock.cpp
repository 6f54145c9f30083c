/*
 * Lets timers run without real waiting. start() files a timer under its due time, and advance()
 * keeps picking the earliest one, sets the clock to that moment and ticks it until nothing more is
 * due. The map is searched afresh each round, so a tick may start or stop timers.
 */
#include "support/fake_clock.h"

#include <algorithm>

namespace vantrel::test
{
    void FakeClock::start(toolkit::Timer &timer, int intervalMs)
    {
        m_timers[&timer] = Entry {m_now + intervalMs, intervalMs, ++m_lastOrder};
    }

    void FakeClock::stop(toolkit::Timer &timer)
    {
        m_timers.erase(&timer);
    }

    void FakeClock::advance(std::int64_t milliseconds)
    {
        const std::int64_t until = m_now + milliseconds;
        for (;;)
        {
            const auto next = std::min_element(m_timers.begin(), m_timers.end(), [](const auto &a, const auto &b) {
                return (a.second.dueMs != b.second.dueMs) ? (a.second.dueMs < b.second.dueMs)
                                                          : (a.second.order < b.second.order);
            });
            if ((next == m_timers.end()) || (next->second.dueMs > until))
                break;
            m_now = next->second.dueMs;
            toolkit::Timer &timer = *next->first;
            // Rescheduled before the tick, because tick() may stop or restart the timer, and that
            // change has to be the last word.
            next->second.dueMs += next->second.intervalMs;
            next->second.order = ++m_lastOrder;
            timer.tick();
            if (betweenTicks)
                betweenTicks();
        }
        m_now = until;
        if (betweenTicks)
            betweenTicks();
    }

    std::int64_t FakeClock::now() const
    {
        return m_now;
    }

    std::int64_t FakeClock::dueAt(const toolkit::Timer &timer) const
    {
        const auto found = m_timers.find(const_cast<toolkit::Timer *>(&timer));
        return (found == m_timers.end()) ? -1 : found->second.dueMs;
    }
}
