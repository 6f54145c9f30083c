/*
 * Keeps a timer's enabled flag and interval and turns changes of them into a start or stop at the
 * service. Both setters end in restart, which lets ticking decide between the two. Setting the
 * same enabled flag again does nothing, whereas setting the same interval again starts the count
 * afresh.
 */
#include "toolkit/timer.h"

#include <algorithm>

namespace vantrel::toolkit
{
    Timer::Timer(TimerService &service, std::function<void()> onTick)
        : m_service {service}
        , m_onTick {std::move(onTick)}
    { }

    Timer::~Timer()
    {
        m_service.stop(*this);
    }

    bool Timer::enabled() const
    {
        return m_enabled;
    }

    void Timer::setEnabled(bool enabled)
    {
        if (m_enabled == enabled)
            return;
        m_enabled = enabled;
        restart();
    }

    int Timer::interval() const
    {
        return m_interval;
    }

    void Timer::setInterval(int milliseconds)
    {
        // A negative interval becomes 0, which stops the ticks.
        m_interval = std::max(0, milliseconds);
        restart();
    }

    bool Timer::ticking() const
    {
        return m_enabled && (m_interval > 0);
    }

    void Timer::tick()
    {
        // A tick that comes while the timer is disabled is dropped.
        if (ticking() && m_onTick)
            m_onTick();
    }

    const std::function<void()> &Timer::handler() const
    {
        return m_onTick;
    }

    void Timer::restart()
    {
        if (ticking())
            m_service.start(*this, m_interval);
        else
            m_service.stop(*this);
    }
}
