#include "winapi/timer.h"

#include <algorithm>
#include <map>
#include <vector>

#include <QElapsedTimer>
#include <QTimer>

namespace vantrel::winapi
{
    // The wake-up source of all timers: one single-shot Qt timer set to the earliest due
    // time. A wake-up also serves the timers of the same interval that are due within half
    // that interval, so timers of equal interval fall into step and share their wake-ups.
    class TimerHub final
    {
    public:
        static TimerHub &instance()
        {
            static TimerHub hub;
            return hub;
        }

        void schedule(Timer *timer)
        {
            m_due[timer->m_id] = Entry {timer, now() + timer->m_interval, ++m_lastGeneration};
            rearm();
        }

        void cancel(const Timer *timer)
        {
            m_due.erase(timer->m_id);
            rearm();
        }

        std::uint64_t nextId()
        {
            return ++m_lastId;
        }

    private:
        struct Entry
        {
            Timer *timer = nullptr;
            std::int64_t dueMs = 0;
            std::uint64_t generation = 0;   // changes whenever the timer is restarted
        };

        TimerHub()
        {
            m_clock.start();
            m_wake.setSingleShot(true);
            m_wake.setTimerType(Qt::PreciseTimer);
            QObject::connect(&m_wake, &QTimer::timeout, [this] { serve(); });
        }

        std::int64_t now() const
        {
            return m_clock.elapsed();
        }

        void rearm()
        {
            if (m_due.empty())
            {
                m_wake.stop();
                m_armedForMs = -1;
                return;
            }
            const auto earliest = std::min_element(m_due.begin(), m_due.end(), [](const auto &a, const auto &b) {
                return a.second.dueMs < b.second.dueMs;
            });
            // Restarting the Qt timer costs more than the check: only when the wake-up moves.
            if (m_wake.isActive() && (earliest->second.dueMs == m_armedForMs))
                return;
            m_armedForMs = earliest->second.dueMs;
            m_wake.start(static_cast<int>(std::max<std::int64_t>(0, m_armedForMs - now())));
        }

        void serve()
        {
            const std::int64_t time = now();
            struct Due
            {
                std::int64_t dueMs;
                std::uint64_t id;
                std::uint64_t generation;
            };
            std::vector<Due> batch;
            std::vector<int> dueIntervals;
            for (const auto &[id, entry] : m_due)
            {
                if (entry.dueMs <= time)
                    dueIntervals.push_back(entry.timer->m_interval);
            }
            for (const auto &[id, entry] : m_due)
            {
                const int interval = entry.timer->m_interval;
                const bool due = entry.dueMs <= time;
                const bool joins = (std::find(dueIntervals.begin(), dueIntervals.end(), interval) != dueIntervals.end())
                        && ((entry.dueMs - time) <= (interval / 2));
                if (due || joins)
                    batch.push_back({entry.dueMs, id, entry.generation});
            }
            std::stable_sort(batch.begin(), batch.end(), [](const Due &a, const Due &b) { return a.dueMs < b.dueMs; });

            // The next wake-up is armed before any handler runs: a handler may run a nested
            // event loop (a message box) in which the timers must go on.
            for (const Due &due : batch)
            {
                Entry &entry = m_due.at(due.id);
                entry.dueMs = time + entry.timer->m_interval;
            }
            rearm();
            for (const Due &due : batch)
            {
                // A handler may stop, restart or destroy timers of this batch, and a nested
                // event loop may already have served one.
                const auto entry = m_due.find(due.id);
                if ((entry == m_due.end()) || (entry->second.generation != due.generation)
                    || (entry->second.dueMs != time + entry->second.timer->m_interval))
                    continue;
                entry->second.timer->m_onTick();
            }
        }

        QElapsedTimer m_clock;
        QTimer m_wake;
        std::map<std::uint64_t, Entry> m_due;
        std::uint64_t m_lastId = 0;
        std::int64_t m_armedForMs = -1;
        std::uint64_t m_lastGeneration = 0;
    };

    Timer::Timer(std::function<void()> onTick)
        : m_onTick {std::move(onTick)}
        , m_id {TimerHub::instance().nextId()}
    {
    }

    Timer::~Timer()
    {
        TimerHub::instance().cancel(this);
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
        m_interval = std::max(0, milliseconds);
        restart();
    }

    bool Timer::ticking() const
    {
        return m_enabled && (m_interval > 0);
    }

    void Timer::restart()
    {
        if (ticking())
            TimerHub::instance().schedule(this);
        else
            TimerHub::instance().cancel(this);
    }
}
