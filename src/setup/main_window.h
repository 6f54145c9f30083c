#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contracts/setup_choices.h"
#include "measure/number_format.h"
#include "setup/drive_list.h"
#include "setup/free_space_ticks.h"
#include "setup/unit_sync.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/timer.h"

namespace vantrel::toolkit
{
    class Toolkit;
}

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::contracts
{
    class WindowCommands;
}

namespace vantrel::setup
{
    class MeasuringTimers;

    // The setup window: drive, unit, background and text colour. It hosts the measurement,
    // and its caption carries the free-space line that the other windows read.
    class Main final : public contracts::SetupChoices
    {
    public:
        struct Context
        {
            toolkit::Toolkit &toolkit;
            winapi::SystemApi &system;
            measure::Separators separators;
            contracts::WindowCommands &commands;
            // Where the measuring timers tick.
            MeasuringTimers &measuring;
        };

        explicit Main(Context context);
        ~Main();
        Main(const Main &) = delete;
        Main &operator=(const Main &) = delete;
        Main(Main &&) = delete;
        Main &operator=(Main &&) = delete;

        void Form_Load();
        // Makes the loaded window visible, on top of the others and restored if iconified.
        void showWindow();
        // Its form and the parts that hold its hidden controls and timers, for the tests that
        // drive them by their design names (Label1, Option1, Timer1).
        toolkit::Form &form();
        UnitSync &units();
        FreeSpaceTicks &ticks();

        const std::string &freeSpaceLine() const override;
        toolkit::Colour textColour() const override;
        const std::string &backgroundChoice() const override;
        const std::string &unitChoice() const override;
        int sliderPosition() const override;
        void selectUnit(measure::Unit unit) override;
        int watchReadoutChoices(std::function<void()> onChange) const override;
        void unwatchReadoutChoices(int id) const override;

        toolkit::ComboBox Combo1;
        toolkit::Button Command1;
        toolkit::ComboBox Drive1;
        toolkit::ComboBox Combo2;
        toolkit::Picture Image1;
        toolkit::Label Label5;
        toolkit::Label Label4;
        toolkit::Label Label3;
        toolkit::Slider Slider1;
        toolkit::Label Label2;

    private:
        void createForm();
        void createDriveAndUnitLists();
        void createColourChoices();
        void createFooter();
        void centre();
        // A new line from the measurement: the caption, and the readout told, when it changed.
        // The title follows at most every TitleGapMs, the last line always within that time:
        // the window manager redraws the title bar for each new title, and a line that changes
        // on every tick would have it do so a hundred times a second.
        void showFreeSpaceLine(const std::string &line);
        void titleGapEnded();
        void readoutChoicesChanged();

        void Combo2_Click();
        void Slider1_Change();
        void Form_KeyUp(int keyCode, int shift);
        void Command1_Click();
        void Image1_Click();

        Context m_context;
        DriveList m_drives;
        FreeSpaceTicks m_ticks;
        UnitSync m_units;
        // Watching is no change of the choices, so the const interface allows it.
        mutable std::vector<std::pair<int, std::function<void()>>> m_readoutWatchers;
        mutable int m_lastWatcherId = 0;
        // While it runs, a new title waits for its tick.
        toolkit::Timer m_titleGap;
        std::string m_title;
        bool m_titleDue = false;
        // Last, so that the window goes before the state its controls show.
        std::unique_ptr<toolkit::Form> m_form;
    };
}
