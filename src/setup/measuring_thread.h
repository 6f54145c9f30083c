#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "setup/measuring_timers.h"

namespace vantrel::setup
{
    // The measuring timers on a thread of their own, paced by an absolute steady clock: a timer
    // started at t ticks at t + interval, t + 2 intervals and so on, however long each tick
    // takes; a tick too late to keep its place skips the ones it missed, so nothing drifts and
    // nothing bunches up. Each tick runs a copy of the timer's handler: a tick under way may
    // end after its timer has stopped or gone, so what the handler captures must stay valid
    // on its own. The runner sleeps until a tick at most 10 ms away without a wake-up call, so a
    // timer started meanwhile with a shorter interval may tick up to that much late.
    //
    // A watchdog thread gives up a tick that runs for longer than the hang limit (a drive call
    // stuck in the system): it reports it, and the ticks go on on a fresh thread while the
    // stuck one is left to return whenever it can, and then ends. At most mostStuck given-up
    // threads wait at once; while that many do, a due tick is reported as stuck instead of run,
    // until one of them returns and takes the ticks over.
    class MeasuringThread final : public MeasuringTimers
    {
    public:
        struct Options
        {
            std::chrono::milliseconds hangLimit {2000};
            int mostStuck = 2;
            // Starts a detached thread that runs the body; empty: a plain std::thread.
            std::function<void(std::function<void()> body)> startThread;
        };

        MeasuringThread();
        explicit MeasuringThread(Options options);
        // Ends the threads, never waiting for a tick under way.
        ~MeasuringThread() override;
        MeasuringThread(const MeasuringThread &) = delete;
        MeasuringThread &operator=(const MeasuringThread &) = delete;
        MeasuringThread(MeasuringThread &&) = delete;
        MeasuringThread &operator=(MeasuringThread &&) = delete;

        void start(toolkit::Timer &timer, int intervalMs) override;
        void stop(toolkit::Timer &timer) override;
        void setStuckHandler(std::function<void()> handler) override;

    private:
        struct Shared;

        std::shared_ptr<Shared> m_shared;
    };
}
