#pragma once

#include <functional>

namespace vantrel::qt
{
    // Runs onEnd, from the event loop, when the process receives SIGTERM, SIGINT or SIGHUP.
    void watchTerminationSignals(std::function<void()> onEnd);
}
