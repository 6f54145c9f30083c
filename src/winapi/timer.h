#pragma once

#include <cstdint>
#include <functional>

namespace vantrel::winapi
{
    // A window's timer: it ticks only while enabled with an interval above 0, and setting the
    // interval restarts its count. All timers of the program share one wake-up source, so
    // timers with the same interval are served in one wake-up of the event loop, in order.
    class Timer final
    {
    public:
        explicit Timer(std::function<void()> onTick);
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

    private:
        friend class TimerHub;

        void restart();

        std::function<void()> m_onTick;
        bool m_enabled = true;
        int m_interval = 0;
        std::uint64_t m_id = 0;
    };
}
