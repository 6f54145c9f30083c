#include "qt/tray_activation.h"

namespace vantrel::qt
{
    bool TrayActivation::single(std::int64_t timeMs, int doubleClickIntervalMs)
    {
        if (m_haveSingle && ((timeMs - m_lastSingleMs) <= doubleClickIntervalMs))
        {
            m_haveSingle = false;
            m_doublePending = true;
            return true;
        }
        m_haveSingle = true;
        m_lastSingleMs = timeMs;
        return false;
    }

    void TrayActivation::doubleClick()
    {
        m_haveSingle = false;
        m_doublePending = false;
    }

    void TrayActivation::interrupt()
    {
        m_haveSingle = false;
    }

    bool TrayActivation::deferredDoubleClick()
    {
        const bool stands = m_doublePending;
        m_doublePending = false;
        return stands;
    }
}
