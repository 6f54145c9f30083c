/*
 * Hands its timers to the test's FakeClock, so they tick inside advance(), and keeps one handler
 * that reportStuck() calls on demand.
 */
#include "support/fake_measuring.h"

#include <utility>

#include "support/fake_clock.h"

namespace vantrel::test
{
    FakeMeasuring::FakeMeasuring(FakeClock &clock)
        : m_clock {clock}
    { }

    void FakeMeasuring::start(toolkit::Timer &timer, int intervalMs)
    {
        m_clock.start(timer, intervalMs);
    }

    void FakeMeasuring::stop(toolkit::Timer &timer)
    {
        m_clock.stop(timer);
    }

    void FakeMeasuring::setStuckHandler(std::function<void()> handler)
    {
        m_stuck = std::move(handler);
    }

    void FakeMeasuring::reportStuck()
    {
        // Without a handler the report is dropped.
        if (m_stuck)
            m_stuck();
    }
}
