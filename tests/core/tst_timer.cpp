// The windows' timers on a test clock: when they tick, and what restarts them.

#include <memory>

#include <gtest/gtest.h>

#include "measure/free_space_ticks.h"
#include "measure/unit_sync.h"
#include "setup/main_window.h"
#include "shell/program.h"
#include "support/fake_clock.h"
#include "support/running_program.h"
#include "toolkit/timer.h"

using namespace vantrel;

namespace
{
    // One row of the table: the two settings given to a timer, and whether it should tick with
    // them. The name becomes part of the test's name.
    struct TickingCase
    {
        const char *name;
        bool enabled;
        int interval;
        bool ticks;
    };

    class TimerTicking : public testing::TestWithParam<TickingCase>
    { };

    TEST_P(TimerTicking, TicksOnlyWhenEnabledWithAnInterval)
    {
        const TickingCase &row = GetParam();
        test::FakeClock clock;
        int ticks = 0;
        toolkit::Timer timer(clock, [&ticks] { ++ticks; });
        // A new timer starts enabled, so in the three enabled rows the interval alone decides.
        EXPECT_TRUE(timer.enabled());
        timer.setInterval(row.interval);
        timer.setEnabled(row.enabled);
        EXPECT_EQ(timer.ticking(), row.ticks);
        // 1000 ms hold a hundred intervals of 10 ms, so a timer that ticks at all has a count
        // above zero by now.
        clock.advance(1000);
        EXPECT_EQ(ticks > 0, row.ticks);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, TimerTicking,
            testing::Values(TickingCase {"enabled_with_an_interval", true, 10, true},
                    TickingCase {"enabled_without_an_interval", true, 0, false},
                    TickingCase {"disabled_with_an_interval", false, 10, false},
                    TickingCase {"negative_interval", true, -5, false}),
            [](const testing::TestParamInfo<TickingCase> &info) { return std::string {info.param.name}; });

    enum class Restart
    {
        None,          // the timer runs as started
        SetInterval,   // the same interval set again
        EnableAgain    // disabled and enabled again
    };

    struct CountCase
    {
        const char *name;
        int interval;
        int runBefore;   // milliseconds the timer runs before the restart
        Restart restart;
    };

    class TimerCount : public testing::TestWithParam<CountCase>
    { };

    // A timer ticks once every interval, counted from its start or its last restart: without
    // the restart it would tick runBefore milliseconds too early.
    TEST_P(TimerCount, TicksOnceEveryIntervalFromTheLastRestart)
    {
        const CountCase &row = GetParam();
        test::FakeClock clock;
        int ticks = 0;
        toolkit::Timer timer(clock, [&ticks] { ++ticks; });
        timer.setInterval(row.interval);
        clock.advance(row.runBefore);
        switch (row.restart)
        {
        case Restart::None:
            break;
        case Restart::SetInterval:
            timer.setInterval(row.interval);
            break;
        case Restart::EnableAgain:
            timer.setEnabled(false);
            timer.setEnabled(true);
            break;
        }
        clock.advance(row.interval - 1);
        EXPECT_EQ(ticks, 0);
        clock.advance(1);
        EXPECT_EQ(ticks, 1);
        clock.advance(4 * row.interval);
        EXPECT_EQ(ticks, 5);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, TimerCount,
            testing::Values(CountCase {"started", 1000, 0, Restart::None},
                    CountCase {"interval_set_again", 500, 400, Restart::SetInterval},
                    CountCase {"enabled_again", 100, 60, Restart::EnableAgain}),
            [](const testing::TestParamInfo<CountCase> &info) { return std::string {info.param.name}; });

    TEST(Timer, AHandlerMayDestroyAnotherDueTimer)
    {
        test::FakeClock clock;
        int victimTicks = 0;
        // Held by pointer so that the other timer's handler can destroy it, and declared first
        // because that handler refers to this variable.
        auto victim = std::make_unique<toolkit::Timer>(clock, [&victimTicks] { ++victimTicks; });
        toolkit::Timer killer(clock, [&victim] { victim.reset(); });
        // Both are due at the same moment; the killer was started first, so it comes first.
        killer.setInterval(10);
        victim->setInterval(10);
        clock.advance(10);
        // The clock had both timers due when the first handler ran; it must not call the one that
        // has gone.
        EXPECT_EQ(victim, nullptr);
        EXPECT_EQ(victimTicks, 0);
    }

    // A unit switched 300 ms into the once-a-second synchronisation's period starts its
    // measuring timer then: the first bytes line comes exactly one second after the switch,
    // not at the synchronisation's next tick.
    TEST(Timer, AUnitSwitchedBetweenSynchronisationsTicksOneIntervalLater)
    {
        test::RunningProgram running;
        setup::Main &main = running.program->main();
        running.advance(1300);
        ASSERT_EQ(main.freeSpaceLine(), "Free on Fixed C:\\ = 97.66 MB");
        main.selectUnit(measure::Unit::Bytes);
        // Due at 2300 ms on the test clock; the synchronisation's own tick comes at 2000 ms and
        // must leave this line alone.
        EXPECT_EQ(running.toolkit.clock.dueAt(main.ticks().Timer1), running.toolkit.clock.now() + 1000);
        running.advance(999);
        EXPECT_EQ(main.freeSpaceLine(), "Free on Fixed C:\\ = 97.66 MB");
        running.advance(1);
        // The same amount as before: 102,400,000 / 1,048,576 is 97.65625, shown as 97.66 MB.
        EXPECT_EQ(main.freeSpaceLine(), "Free on Fixed C:\\ = 102,400,000  B");
    }
}
