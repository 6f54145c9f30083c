#include "setup/measuring_thread.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel::setup
{
    namespace
    {
        using Clock = std::chrono::steady_clock;

        constexpr std::chrono::milliseconds ShortSleep {10};
    }

    struct MeasuringThread::Shared : std::enable_shared_from_this<Shared>
    {
        struct Entry
        {
            const toolkit::Timer *timer = nullptr;   // tells the timers apart; never followed
            Clock::time_point due;
            Clock::duration interval {};
            std::shared_ptr<const std::function<void()>> handler;
            std::uint64_t order = 0;   // of two due at once, the one with the lower order runs first
        };

        explicit Shared(Options options)
            : options(std::move(options))
        { }

        // With the mutex held throughout.
        Entry *earliest();
        void advance(Entry &entry, Clock::time_point now);
        void startThread(std::function<void()> body);
        void startRunner();
        // Tells the stuck handler, without the mutex.
        void report(std::unique_lock<std::mutex> &lock);

        void runTicks(std::uint64_t id);
        void watchTicks();

        const Options options;
        std::mutex mutex;
        std::condition_variable runnerWake;
        std::condition_variable watchdogWake;
        // A few timers at most: a flat list, which a tick walks in one go.
        std::vector<Entry> schedule;
        std::uint64_t lastOrder = 0;
        std::function<void()> onStuck;
        bool started = false;
        bool ending = false;
        std::uint64_t runner = 0;   // the thread that runs the ticks; 0: none may now
        std::uint64_t lastRunner = 0;
        std::optional<Clock::time_point> tickStarted;   // of the runner's tick under way
        int stuck = 0;                                  // given-up threads not back yet
    };

    MeasuringThread::Shared::Entry *MeasuringThread::Shared::earliest()
    {
        Entry *next = nullptr;
        for (Entry &entry : schedule)
        {
            if ((next == nullptr) || (entry.due < next->due)
                    || ((entry.due == next->due) && (entry.order < next->order)))
                next = &entry;
        }
        return next;
    }

    // The next tick keeps to the timer's grid: one interval on, or as many as it takes to lie
    // ahead of now.
    void MeasuringThread::Shared::advance(Entry &entry, Clock::time_point now)
    {
        entry.due += entry.interval;
        if (entry.due <= now)
            entry.due += entry.interval * (((now - entry.due) / entry.interval) + 1);
        entry.order = ++lastOrder;
    }

    void MeasuringThread::Shared::startThread(std::function<void()> body)
    {
        if (options.startThread)
            options.startThread(std::move(body));
        else
            std::thread(std::move(body)).detach();
    }

    void MeasuringThread::Shared::startRunner()
    {
        const std::uint64_t id = ++lastRunner;
        try
        {
            startThread([self = shared_from_this(), id] { self->runTicks(id); });
            runner = id;
        }
        catch (const std::system_error &)
        {
            // No thread to be had: the watchdog reports the due ticks as stuck.
            runner = 0;
        }
    }

    void MeasuringThread::Shared::report(std::unique_lock<std::mutex> &lock)
    {
        const std::function<void()> handler = onStuck;
        lock.unlock();
        if (handler)
            handler();
        lock.lock();
    }

    void MeasuringThread::Shared::runTicks(std::uint64_t id)
    {
        std::unique_lock lock(mutex);
        while (!ending && (runner == id))
        {
            Entry *next = earliest();
            if (next == nullptr)
            {
                runnerWake.wait(lock);
                continue;
            }
            const Clock::time_point now = Clock::now();
            if (next->due > now)
            {
                // A short sleep is a plain one: waking from a condition variable costs a system
                // call more. A timer started meanwhile is due one interval on, no earlier than
                // this sleep ends for the program's intervals, and at most this late for others.
                const Clock::time_point due = next->due;
                if ((due - now) <= ShortSleep)
                {
                    lock.unlock();
                    std::this_thread::sleep_until(due);
                    lock.lock();
                }
                else
                {
                    runnerWake.wait_until(lock, due);
                }
                continue;
            }
            std::shared_ptr<const std::function<void()>> handler = next->handler;
            advance(*next, now);
            tickStarted = now;
            lock.unlock();
            if (*handler)
                (*handler)();
            handler.reset();
            lock.lock();
            if (runner != id)
            {
                // Given up while it ran. Where no thread may run the ticks now, this one takes
                // them over again; else it ends.
                --stuck;
                if (ending || (runner != 0))
                    return;
                runner = id;
                continue;
            }
            tickStarted.reset();
        }
    }

    void MeasuringThread::Shared::watchTicks()
    {
        std::unique_lock lock(mutex);
        while (!ending)
        {
            const Clock::time_point now = Clock::now();
            if (tickStarted)
            {
                const Clock::time_point deadline = *tickStarted + options.hangLimit;
                if (now < deadline)
                {
                    watchdogWake.wait_until(lock, deadline);
                    continue;
                }
                tickStarted.reset();
                ++stuck;
                runner = 0;
                if (stuck < options.mostStuck)
                    startRunner();
                report(lock);
                continue;
            }
            Entry *next = earliest();
            if (next == nullptr)
            {
                watchdogWake.wait(lock);
                continue;
            }
            if (runner == 0)
            {
                if (next->due > now)
                {
                    watchdogWake.wait_until(lock, next->due);
                    continue;
                }
                advance(*next, now);
                report(lock);
                continue;
            }
            // A tick that starts by then and hangs is caught at its own deadline: one wake-up
            // every hang limit while the ticks go well.
            watchdogWake.wait_until(lock, next->due + options.hangLimit);
        }
    }

    MeasuringThread::MeasuringThread()
        : MeasuringThread(Options {})
    { }

    MeasuringThread::MeasuringThread(Options options)
        : m_shared(std::make_shared<Shared>(std::move(options)))
    { }

    MeasuringThread::~MeasuringThread()
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->ending = true;
        m_shared->schedule.clear();
        m_shared->onStuck = nullptr;
        m_shared->runnerWake.notify_all();
        m_shared->watchdogWake.notify_all();
    }

    void MeasuringThread::start(toolkit::Timer &timer, int intervalMs)
    {
        Shared &shared = *m_shared;
        const std::lock_guard lock(shared.mutex);
        const std::chrono::milliseconds interval {intervalMs};
        std::erase_if(shared.schedule, [&timer](const Shared::Entry &entry) { return entry.timer == &timer; });
        shared.schedule.push_back({&timer, Clock::now() + interval, interval,
                std::make_shared<const std::function<void()>>(timer.handler()), ++shared.lastOrder});
        if (!shared.started)
        {
            // The threads come with the first timer, so a program that measures nothing has none.
            shared.started = true;
            shared.startRunner();
            try
            {
                shared.startThread([self = m_shared] { self->watchTicks(); });
            }
            catch (const std::system_error &)
            {
                // Without a watchdog the ticks still run; only a hang goes unreported.
            }
        }
        shared.runnerWake.notify_all();
        shared.watchdogWake.notify_all();
    }

    // A tick under way goes on; the runner finds the timer gone when it next looks.
    void MeasuringThread::stop(toolkit::Timer &timer)
    {
        const std::lock_guard lock(m_shared->mutex);
        std::erase_if(m_shared->schedule, [&timer](const Shared::Entry &entry) { return entry.timer == &timer; });
    }

    void MeasuringThread::setStuckHandler(std::function<void()> handler)
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->onStuck = std::move(handler);
    }
}
