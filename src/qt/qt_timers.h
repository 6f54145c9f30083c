#pragma once

#include <map>
#include <memory>

#include "toolkit/timer.h"

class QTimer;

namespace vantrel::qt
{
    // The timers on Qt's event loop: one precise QTimer each, so that a 10 ms timer does not
    // drift and setting an interval restarts its count.
    class QtTimerService final : public toolkit::TimerService
    {
    public:
        QtTimerService();
        ~QtTimerService() override;
        QtTimerService(const QtTimerService &) = delete;
        QtTimerService &operator=(const QtTimerService &) = delete;
        QtTimerService(QtTimerService &&) = delete;
        QtTimerService &operator=(QtTimerService &&) = delete;

        void start(toolkit::Timer &timer, int intervalMs) override;
        void stop(toolkit::Timer &timer) override;

    private:
        std::map<toolkit::Timer *, std::unique_ptr<QTimer>> m_timers;
    };
}
