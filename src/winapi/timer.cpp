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
            m_due[timer->m_id] = Entry {timer, now() + timer->m_interval};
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
                return;
            }
            const auto earliest = std::min_element(m_due.begin(), m_due.end(), [](const auto &a, const auto &b) {
                return a.second.dueMs < b.second.dueMs;
            });
            m_wake.start(static_cast<int>(std::max<std::int64_t>(0, earliest->second.dueMs - now())));
        }

        void serve()
        {
            const std::int64_t time = now();
            std::vector<std::pair<std::int64_t, std::uint64_t>> batch;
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
                    batch.emplace_back(entry.dueMs, id);
            }
            std::stable_sort(batch.begin(), batch.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

            for (const auto &[dueMs, id] : batch)
            {
                // A handler may stop, restart or destroy timers of this batch, or run a nested
                // event loop (a message box) in which the timers must go on: the wake-up is
                // armed before each handler runs.
                const auto entry = m_due.find(id);
                if ((entry == m_due.end()) || (entry->second.dueMs != dueMs))
                    continue;
                Timer *timer = entry->second.timer;
                entry->second.dueMs = time + timer->m_interval;
                rearm();
                timer->m_onTick();
            }
        }

        QElapsedTimer m_clock;
        QTimer m_wake;
        std::map<std::uint64_t, Entry> m_due;
        std::uint64_t m_lastId = 0;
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
