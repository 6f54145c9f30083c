// The measuring timers' own thread: where and how the ticks run, a tick that hangs, and the
// end. The ticks come from a real clock, so every wait here is a generous bound for an event.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "setup/measuring_thread.h"
#include "toolkit/timer.h"

using namespace vantrel;

namespace
{
    constexpr std::chrono::seconds Generous {20};

    // What the ticks of a test did, and a gate that holds them while it is closed.
    struct Ticks
    {
        std::mutex mutex;
        std::condition_variable changed;
        int done = 0;
        int running = 0;
        int mostRunning = 0;
        int stuckReports = 0;
        bool gateOpen = true;
        std::set<std::thread::id> threads;

        void tick()
        {
            std::unique_lock lock(mutex);
            ++running;
            mostRunning = std::max(mostRunning, running);
            threads.insert(std::this_thread::get_id());
            changed.notify_all();
            changed.wait(lock, [this] { return gateOpen; });
            --running;
            ++done;
            changed.notify_all();
        }

        void stuck()
        {
            const std::lock_guard lock(mutex);
            ++stuckReports;
            changed.notify_all();
        }

        void setGate(bool open)
        {
            const std::lock_guard lock(mutex);
            gateOpen = open;
            changed.notify_all();
        }

        template<typename Predicate> bool waitFor(Predicate predicate)
        {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, Generous, [&] { return predicate(*this); });
        }
    };

    setup::MeasuringThread::Options quickHangLimit(int mostStuck = 2)
    {
        setup::MeasuringThread::Options options;
        options.hangLimit = std::chrono::milliseconds {200};
        options.mostStuck = mostStuck;
        return options;
    }

    TEST(MeasuringThread, TicksOffTheCallingThreadOneAtATime)
    {
        auto ticks = std::make_shared<Ticks>();
        setup::MeasuringThread service;
        toolkit::Timer fast(service, [ticks] { ticks->tick(); });
        toolkit::Timer slow(service, [ticks] { ticks->tick(); });
        fast.setInterval(2);
        slow.setInterval(3);
        ASSERT_TRUE(ticks->waitFor([](const Ticks &t) { return t.done >= 20; }));
        fast.setEnabled(false);
        slow.setEnabled(false);
        const std::lock_guard lock(ticks->mutex);
        EXPECT_EQ(ticks->threads.count(std::this_thread::get_id()), 0U);
        EXPECT_EQ(ticks->threads.size(), 1U);
        EXPECT_EQ(ticks->mostRunning, 1);
        EXPECT_EQ(ticks->stuckReports, 0);
    }

    TEST(MeasuringThread, StoppedTimerTicksNoMore)
    {
        auto ticks = std::make_shared<Ticks>();
        setup::MeasuringThread service;
        toolkit::Timer timer(service, [ticks] { ticks->tick(); });
        timer.setInterval(1);
        ASSERT_TRUE(ticks->waitFor([](const Ticks &t) { return t.done >= 3; }));
        timer.setEnabled(false);
        // A tick under way when the timer stopped may still end; none starts after it.
        ASSERT_TRUE(ticks->waitFor([](const Ticks &t) { return t.running == 0; }));
        const int stopped = ticks->done;
        std::this_thread::sleep_for(std::chrono::milliseconds {100});
        const std::lock_guard lock(ticks->mutex);
        EXPECT_EQ(ticks->done, stopped);
    }

    TEST(MeasuringThread, HungTickIsGivenUpAndTheTicksGoOnElsewhere)
    {
        auto ticks = std::make_shared<Ticks>();
        setup::MeasuringThread service(quickHangLimit());
        service.setStuckHandler([ticks] { ticks->stuck(); });
        toolkit::Timer timer(service, [ticks] { ticks->tick(); });
        ticks->setGate(false);
        timer.setInterval(5);
        ASSERT_TRUE(ticks->waitFor([](const Ticks &t) { return t.stuckReports == 1; }));

        // The next tick runs on a fresh thread while the hung one still waits.
        ASSERT_TRUE(ticks->waitFor([](const Ticks &t) { return t.running == 2; }));
        ticks->setGate(true);
        ASSERT_TRUE(ticks->waitFor([](const Ticks &t) { return t.done >= 6; }));
        const std::lock_guard lock(ticks->mutex);
        EXPECT_GE(ticks->threads.size(), 2U);
    }

    TEST(MeasuringThread, StuckThreadsAreBounded)
    {
        auto ticks = std::make_shared<Ticks>();
        setup::MeasuringThread service(quickHangLimit(2));
        service.setStuckHandler([ticks] { ticks->stuck(); });
        toolkit::Timer timer(service, [ticks] { ticks->tick(); });
        ticks->setGate(false);
        timer.setInterval(5);
        // Two threads hang; after that the due ticks are reported as stuck instead of run.
        ASSERT_TRUE(ticks->waitFor([](const Ticks &t) { return t.stuckReports >= 6; }));
        {
            const std::lock_guard lock(ticks->mutex);
            EXPECT_EQ(ticks->running, 2);
            EXPECT_EQ(ticks->mostRunning, 2);
        }
        // Once the drive answers, a returning thread takes the ticks over.
        ticks->setGate(true);
        ASSERT_TRUE(ticks->waitFor([](const Ticks &t) { return t.done >= 8; }));
    }

    TEST(MeasuringThread, EndsWithoutWaitingForAHungTick)
    {
        auto ticks = std::make_shared<Ticks>();
        auto service = std::make_unique<setup::MeasuringThread>(quickHangLimit());
        auto timer = std::make_unique<toolkit::Timer>(*service, [ticks] { ticks->tick(); });
        ticks->setGate(false);
        timer->setInterval(5);
        ASSERT_TRUE(ticks->waitFor([](const Ticks &t) { return t.running >= 1; }));
        // The timer and the service go while their tick hangs; the tick keeps what it holds.
        timer.reset();
        service.reset();
        ticks->setGate(true);
        ASSERT_TRUE(ticks->waitFor([](const Ticks &t) { return t.running == 0; }));
    }
}
