#pragma once

#include <cstdint>
#include <vector>

namespace vantrel::qt
{
    // Turns a status-notifier host's activations into the mouse notification codes of the
    // tray callback. The host reports each click as one activation and no double-clicks, so
    // two activations within the double-click interval make one: the first stands for a
    // press and release, the second for the double-click and its release.
    class TrayActivation
    {
    public:
        // The codes of the activation at timeMs (monotonic).
        std::vector<std::int32_t> activate(std::int64_t timeMs, int doubleClickIntervalMs);
        // Another kind of request (the context menu) ends a run of activations.
        void interrupt();

    private:
        std::int64_t m_lastMs = 0;
        bool m_haveFirst = false;
    };
}
