/*
 * Pairs activations by time, remembering only whether a first one still waits and when it came.
 */
#include "qt/tray_activation.h"

#include "winapi/records.h"

namespace vantrel::qt
{
    std::vector<std::int32_t> TrayActivation::activate(std::int64_t timeMs, int doubleClickIntervalMs)
    {
        if (m_haveFirst && ((timeMs - m_lastMs) <= doubleClickIntervalMs))
        {
            // The pair is spent: at 0, 300 and 500 ms with interval 400, the third is a press
            // again.
            m_haveFirst = false;
            return {winapi::WM_LBUTTONDBLCLK, winapi::WM_LBUTTONUP};
        }
        m_haveFirst = true;
        m_lastMs = timeMs;
        return {winapi::WM_LBUTTONDOWN, winapi::WM_LBUTTONUP};
    }

    void TrayActivation::interrupt()
    {
        m_haveFirst = false;
    }
}
