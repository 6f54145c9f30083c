#pragma once

#include <functional>
#include <memory>
#include <string>

#include "measure/number_format.h"
#include "toolkit/timer.h"

namespace vantrel::toolkit
{
    class Toolkit;
}

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::setup
{
    class MeasuringTimers;

    // The three measuring timers, one per unit: each tick measures the drive chosen in the
    // drive list and, when the line comes out different from the last one, hands it to the
    // user-interface thread, which writes it. The timers tick where the measuring timers run
    // them (in the program on a thread of their own), so what the ticks share with the
    // user-interface thread is locked, and a tick that outlives its timers keeps what it uses.
    // A tick that fails or hangs takes the error path on the user-interface thread: a beep and
    // the "Make sure the disk in the drive." box, whose Retry measures again at the next tick
    // and whose Cancel ends the program. While the box is open the ticks measure nothing.
    class FreeSpaceTicks final
    {
    public:
        struct Context
        {
            toolkit::Toolkit &toolkit;
            MeasuringTimers &timers;
            winapi::SystemApi &system;
            measure::Separators separators;
            std::function<void(const std::string &line)> writeLine;
            std::function<void()> endProgram;
        };

        explicit FreeSpaceTicks(Context context);
        ~FreeSpaceTicks();
        FreeSpaceTicks(const FreeSpaceTicks &) = delete;
        FreeSpaceTicks &operator=(const FreeSpaceTicks &) = delete;
        FreeSpaceTicks(FreeSpaceTicks &&) = delete;
        FreeSpaceTicks &operator=(FreeSpaceTicks &&) = delete;

        // The drive list's selected entry, measured from the next tick on.
        void chooseDrive(const std::string &driveEntry);

        toolkit::Timer Timer1;
        toolkit::Timer Timer2;
        toolkit::Timer Timer3;

    private:
        class Measuring;

        FreeSpaceTicks(Context context, const std::shared_ptr<Measuring> &measuring);
        void showLine(const std::string &line);
        void errorPath();

        Context m_context;
        std::shared_ptr<Measuring> m_measuring;
    };
}
