#pragma once

#include <functional>

#include "toolkit/timer.h"

namespace vantrel::setup
{
    // Where the measuring timers tick: in the program on a thread of their own
    // (MeasuringThread), so that the user-interface thread sleeps while the drive is measured;
    // in tests on the test's clock. start() and stop() may be called from any thread.
    class MeasuringTimers : public toolkit::TimerService
    {
    public:
        // Called, from any thread, when a tick has run for longer than the hang limit (it is
        // given up: the ticks go on without it) or when a tick falls due while too many given-up
        // ticks are still stuck to start another (it does not run).
        virtual void setStuckHandler(std::function<void()> handler) = 0;
    };
}
