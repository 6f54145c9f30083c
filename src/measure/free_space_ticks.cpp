/*
 * Turns timer ticks into free-space lines: three timers share one tick, which differs only in its
 * unit. A new line leaves through writeLine, while a failure leads to a box whose answer may end
 * the program. m_errorBoxOpen links the two paths.
 */
#include "measure/free_space_ticks.h"

#include "measure/free_space.h"
#include "toolkit/toolkit.h"

namespace vantrel::measure
{
    // The timers are declared before m_context and so are built first, from a context not yet
    // moved; their callbacks use m_context, so none may run until construction ends.
    FreeSpaceTicks::FreeSpaceTicks(Context context)
        : Timer1 {context.toolkit.timers(), [this] { Timer1_Timer(); }}
        , Timer2 {context.toolkit.timers(), [this] { Timer2_Timer(); }}
        , Timer3 {context.toolkit.timers(), [this] { Timer3_Timer(); }}
        , m_context {std::move(context)}
    { }

    void FreeSpaceTicks::Timer1_Timer()
    {
        tick(Unit::Bytes);
    }

    void FreeSpaceTicks::Timer2_Timer()
    {
        tick(Unit::KiloBytes);
    }

    void FreeSpaceTicks::Timer3_Timer()
    {
        tick(Unit::MegaBytes);
    }

    void FreeSpaceTicks::tick(Unit unit)
    {
        // The timer goes on while the error box is open; a tick meanwhile waits for the box.
        if (m_errorBoxOpen)
            return;
        const Measurement result =
                measureFreeSpace(unit, m_context.drive1.text(), m_context.system, m_context.separators);
        switch (result.outcome)
        {
        case Measurement::Outcome::Line:
            m_context.writeLine(result.line);
            break;
        case Measurement::Outcome::Pending:
            break;
        case Measurement::Outcome::Failed:
            errorPath();
            break;
        }
    }

    void FreeSpaceTicks::errorPath()
    {
        m_context.toolkit.beep();
        // Set before the call, since messageBox returns only with the answer; otherwise each
        // failing tick meanwhile would open another box.
        m_errorBoxOpen = true;
        const int answer = m_context.toolkit.messageBox(
                "Make sure the disk in the drive.", toolkit::MB_ICONSTOP | toolkit::MB_RETRYCANCEL, "Error");
        m_errorBoxOpen = false;
        if (answer == toolkit::IDCANCEL)
            m_context.endProgram();
    }
}
