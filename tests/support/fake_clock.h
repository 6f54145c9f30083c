#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "toolkit/timer.h"

namespace vantrel::test
{
    // The timers of a test on a clock of their own: time moves only when the test advances
    // it, and due ticks come in time order (timers due at the same moment in the order they
    // were started).
    class FakeClock final : public toolkit::TimerService
    {
    public:
        void start(toolkit::Timer &timer, int intervalMs) override;
        void stop(toolkit::Timer &timer) override;

        // Moves the clock on, running every tick that falls due on the way; after each tick,
        // whatever waits for the event loop runs too.
        void advance(std::int64_t milliseconds);
        std::int64_t now() const;
        // When the timer is due next, or -1 while it does not tick.
        std::int64_t dueAt(const toolkit::Timer &timer) const;

        // Runs between ticks, as the event loop would: the toolkit's deferred calls.
        std::function<void()> betweenTicks;

    private:
        struct Entry
        {
            std::int64_t dueMs = 0;
            int intervalMs = 0;
            std::uint64_t order = 0;
        };

        std::map<toolkit::Timer *, Entry> m_timers;
        std::int64_t m_now = 0;
        std::uint64_t m_lastOrder = 0;
    };
}
