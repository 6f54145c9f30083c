#pragma once

#include <functional>

namespace vantrel::toolkit
{
    class Timer;

    // Where timers get their ticks from: a toolkit's event loop, or a clock of a test.
    class TimerService
    {
    public:
        TimerService() = default;
        TimerService(const TimerService &) = delete;
        TimerService &operator=(const TimerService &) = delete;
        TimerService(TimerService &&) = delete;
        TimerService &operator=(TimerService &&) = delete;
        virtual ~TimerService() = default;

        // Starts the timer's ticks afresh: the first one interval milliseconds from now, then
        // one every interval; any earlier schedule of the timer is dropped.
        virtual void start(Timer &timer, int intervalMs) = 0;
        virtual void stop(Timer &timer) = 0;
    };

    // A window's timer: it ticks only while it is enabled and its interval is above 0.
    // Setting the interval restarts its count, so the next tick comes one interval later.
    class Timer final
    {
    public:
        Timer(TimerService &service, std::function<void()> onTick);
        ~Timer();
        Timer(const Timer &) = delete;
        Timer &operator=(const Timer &) = delete;
        Timer(Timer &&) = delete;
        Timer &operator=(Timer &&) = delete;

        bool enabled() const;
        void setEnabled(bool enabled);
        int interval() const;
        void setInterval(int milliseconds);
        bool ticking() const;

        // For the service: one tick is due.
        void tick();
        // For a service that runs the ticks away from the timer: what a tick runs. A copy of it
        // stays valid after the timer is gone, as far as what it captures does.
        const std::function<void()> &handler() const;

    private:
        void restart();

        TimerService &m_service;
        std::function<void()> m_onTick;
        bool m_enabled = true;
        int m_interval = 0;
    };
}
