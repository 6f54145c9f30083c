#include "qt/qt_timers.h"

#include <QTimer>

namespace vantrel::qt
{
    QtTimerService::QtTimerService() = default;

    QtTimerService::~QtTimerService() = default;

    void QtTimerService::start(toolkit::Timer &timer, int intervalMs)
    {
        std::unique_ptr<QTimer> &entry = m_timers[&timer];
        if (!entry)
        {
            entry = std::make_unique<QTimer>();
            entry->setTimerType(Qt::PreciseTimer);
            QObject::connect(entry.get(), &QTimer::timeout, entry.get(), [&timer] { timer.tick(); });
        }
        entry->start(intervalMs);
    }

    void QtTimerService::stop(toolkit::Timer &timer)
    {
        const auto entry = m_timers.find(&timer);
        if (entry == m_timers.end())
            return;
        // A timer may be stopped from its own tick: its QTimer goes once that tick is over.
        entry->second->stop();
        entry->second.release()->deleteLater();
        m_timers.erase(entry);
    }
}
