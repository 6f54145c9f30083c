#pragma once

#include <cstdint>

namespace vantrel::qt
{
    // Turns the tray's activations into the mouse notification codes of the tray callback.
    // X11 trays report single activations and then a double-click; StatusNotifierItem trays
    // report only single activations. Two single activations within the double-click interval
    // therefore also count as a double-click, unless a real double-click comes with them: that
    // double-click is decided once the events of the same click have been handled.
    class TrayActivation
    {
    public:
        // A single activation at timeMs (monotonic); sends WM_LBUTTONDOWN. Returns true when it
        // completes a double-click of single activations: the caller then calls
        // deferredDoubleClick() once the current events have been handled.
        bool single(std::int64_t timeMs, int doubleClickIntervalMs);
        // A real double-click: any double-click of single activations waiting is dropped.
        void doubleClick();
        // Another kind of activation (a context request) ends a run of single activations.
        void interrupt();
        // Whether the double-click of single activations still stands.
        bool deferredDoubleClick();

    private:
        std::int64_t m_lastSingleMs = 0;
        bool m_haveSingle = false;
        bool m_doublePending = false;
    };
}
