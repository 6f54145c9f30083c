#pragma once

#include <functional>

#include "setup/measuring_timers.h"

namespace vantrel::test
{
    class FakeClock;

    // The measuring timers of a test: they tick on the test's clock, on the test's own thread,
    // and a tick is reported stuck when the test says so.
    class FakeMeasuring final : public setup::MeasuringTimers
    {
    public:
        explicit FakeMeasuring(FakeClock &clock);

        void start(toolkit::Timer &timer, int intervalMs) override;
        void stop(toolkit::Timer &timer) override;
        void setStuckHandler(std::function<void()> handler) override;

        // As the watchdog does when a tick hangs.
        void reportStuck();

    private:
        FakeClock &m_clock;
        std::function<void()> m_stuck;
    };
}
