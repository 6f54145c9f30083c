#pragma once

#include "measure/units.h"
#include "toolkit/controls.h"
#include "toolkit/timer.h"

namespace vantrel::setup
{
    // Keeps the unit in step across its four places on the setup window: the hidden label
    // Label1 (the current unit's name, the reference), the unit list Combo1, the hidden option
    // buttons Option1 to Option3, and the measuring timers, of which an option button's click
    // handling enables exactly one. A choice in the list only names the unit; Timer4, once a
    // second, carries the name over to the option buttons and back into the list.
    class UnitSync final
    {
    public:
        UnitSync(toolkit::TimerService &timers, toolkit::ComboBox &combo1, toolkit::Timer &timer1,
                toolkit::Timer &timer2, toolkit::Timer &timer3);

        // Starts the once-a-second synchronisation.
        void start();
        // The option button of a unit; selecting it switches the measurement to that unit.
        toolkit::OptionButton &option(measure::Unit unit);
        // The measuring timer of a unit.
        toolkit::Timer &timer(measure::Unit unit);

        // The selection handling of the unit list: the list only names the unit.
        void Combo1_Click();

        toolkit::Label Label1;
        toolkit::OptionButton Option1;
        toolkit::OptionButton Option2;
        toolkit::OptionButton Option3;
        toolkit::Timer Timer4;

    private:
        void Option1_Click();
        void Option2_Click();
        void Option3_Click();
        void switchTo(measure::Unit unit);
        void Timer4_Timer();

        toolkit::ComboBox &Combo1;
        toolkit::Timer &Timer1;
        toolkit::Timer &Timer2;
        toolkit::Timer &Timer3;
    };
}
