#pragma once

#include <functional>
#include <string>

#include "measure/number_format.h"
#include "measure/units.h"
#include "toolkit/controls.h"
#include "toolkit/timer.h"

namespace vantrel::toolkit
{
    class Toolkit;
}

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::measure
{
    // The three measuring timers, one per unit: each tick measures the drive selected in the
    // drive list and writes the free-space line. A tick that fails takes the error path: a
    // beep and the "Make sure the disk in the drive." box, whose Retry measures again at the
    // next tick and whose Cancel ends the program.
    class FreeSpaceTicks final
    {
    public:
        struct Context
        {
            toolkit::Toolkit &toolkit;
            winapi::SystemApi &system;
            Separators separators;
            const toolkit::ComboBox &drive1;
            std::function<void(const std::string &line)> writeLine;
            std::function<void()> endProgram;
        };

        explicit FreeSpaceTicks(Context context);

        toolkit::Timer Timer1;
        toolkit::Timer Timer2;
        toolkit::Timer Timer3;

    private:
        void Timer1_Timer();
        void Timer2_Timer();
        void Timer3_Timer();
        void tick(Unit unit);
        void errorPath();

        Context m_context;
        bool m_errorBoxOpen = false;
    };
}
