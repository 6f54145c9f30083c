#include "setup/unit_sync.h"

namespace vantrel::setup
{
    namespace
    {
        constexpr int SyncIntervalMs = 1000;
    }

    UnitSync::UnitSync(toolkit::TimerService &timers, toolkit::ComboBox &combo1, toolkit::Timer &timer1,
            toolkit::Timer &timer2, toolkit::Timer &timer3)
        : Option1 {measure::unitInfo(measure::Unit::MegaBytes).optionCaption}
        , Option2 {measure::unitInfo(measure::Unit::KiloBytes).optionCaption}
        , Option3 {measure::unitInfo(measure::Unit::Bytes).optionCaption}
        , Timer4 {timers, [this] { Timer4_Timer(); }}
        , Combo1 {combo1}
        , Timer1 {timer1}
        , Timer2 {timer2}
        , Timer3 {timer3}
    {
        // Until the setup window's load names a unit, none is measured.
        Label1.setCaption("Calcuting...");
        Option1.onClick = [this] { Option1_Click(); };
        Option2.onClick = [this] { Option2_Click(); };
        Option3.onClick = [this] { Option3_Click(); };
    }

    void UnitSync::start()
    {
        Timer4.setInterval(SyncIntervalMs);
    }

    toolkit::OptionButton &UnitSync::option(measure::Unit unit)
    {
        switch (unit)
        {
        case measure::Unit::KiloBytes:
            return Option2;
        case measure::Unit::Bytes:
            return Option3;
        case measure::Unit::MegaBytes:
            break;
        }
        return Option1;
    }

    toolkit::Timer &UnitSync::timer(measure::Unit unit)
    {
        switch (unit)
        {
        case measure::Unit::KiloBytes:
            return Timer2;
        case measure::Unit::Bytes:
            return Timer1;
        case measure::Unit::MegaBytes:
            break;
        }
        return Timer3;
    }

    void UnitSync::Combo1_Click()
    {
        Label1.setCaption(Combo1.text());
    }

    void UnitSync::Option1_Click()
    {
        switchTo(measure::Unit::MegaBytes);
    }

    void UnitSync::Option2_Click()
    {
        switchTo(measure::Unit::KiloBytes);
    }

    void UnitSync::Option3_Click()
    {
        switchTo(measure::Unit::Bytes);
    }

    // The other option buttons and timers go off before the unit's own timer starts, so two
    // measuring timers never run at once. Setting the interval restarts the count: the new
    // unit's first line comes one interval after the switch.
    void UnitSync::switchTo(measure::Unit unit)
    {
        for (const measure::Unit other : measure::AllUnits)
        {
            if (other != unit)
                option(other).setValue(false);
        }
        for (const measure::Unit other : measure::AllUnits)
        {
            if (other != unit)
                timer(other).setEnabled(false);
        }
        timer(unit).setEnabled(true);
        timer(unit).setInterval(measure::unitInfo(unit).intervalMs);
        Label1.setCaption(measure::unitInfo(unit).name);
    }

    // Each test reads Label1 and the option buttons afresh. The tests of Label1 switch the timers
    // only when it names a unit whose button is not yet selected; the tests of the buttons
    // restore the selected button's name when Label1 holds a text that is no unit name.
    void UnitSync::Timer4_Timer()
    {
        Combo1.setText(Label1.caption());
        if (Label1.caption() == measure::unitInfo(measure::Unit::KiloBytes).name)
            Option2.setValue(true);
        if (Label1.caption() == measure::unitInfo(measure::Unit::Bytes).name)
            Option3.setValue(true);
        if (Label1.caption() == measure::unitInfo(measure::Unit::MegaBytes).name)
            Option1.setValue(true);
        if (Option2.value())
            Label1.setCaption(measure::unitInfo(measure::Unit::KiloBytes).name);
        if (Option3.value())
            Label1.setCaption(measure::unitInfo(measure::Unit::Bytes).name);
        if (Option1.value())
            Label1.setCaption(measure::unitInfo(measure::Unit::MegaBytes).name);
    }
}
