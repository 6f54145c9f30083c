// The setup window on the fakes: its load, the unit synchronisation, the measuring ticks
// with their error path, the colour choices and its commands.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "measure/shown_line.h"
#include "readout/show1.h"
#include "setup/free_space_ticks.h"
#include "setup/main_window.h"
#include "setup/unit_sync.h"
#include "shell/program.h"
#include "support/running_program.h"
#include "toolkit/toolkit.h"

using namespace vantrel;

namespace
{
    // These tests drive the setup window inside a whole program built on fakes, with a clock that
    // moves only when a test advances it. A choice in the unit list changes the hidden unit label
    // at once; a synchronisation each second carries it to the options and the measuring timers,
    // while selectUnit needs no such wait. The running timer's ticks read the fake drive and put a
    // changed line in the window's caption. Failures go through the fake message box, whose
    // callback and queued answers a test must set before it advances the clock to the failing
    // tick.
    const std::string DesignCaption = "Vantrel - Setup";
    // The three lines give one figure in three units: 25,000 free clusters of 4,096 bytes are
    // 102,400,000 bytes, which is 100,000 KB or 97.65625 MB, rounded to 97.66. The two blanks
    // before KB and B belong to the expected text.
    const std::string MegabytesLine = "Free on Fixed C:\\ = 97.66 MB";
    const std::string KilobytesLine = "Free on Fixed C:\\ = 100,000  KB";
    const std::string BytesLine = "Free on Fixed C:\\ = 102,400,000  B";

    class Setup : public testing::Test
    {
    protected:
        setup::Main &main()
        {
            return running.program->main();
        }

        setup::UnitSync &units()
        {
            return main().units();
        }

        const std::string &caption()
        {
            return main().freeSpaceLine();
        }

        test::FakeForm &form()
        {
            // The form is looked up by name at each call and dereferenced unchecked, so the window
            // must be loaded before this is used.
            return *running.toolkit.form("Main");
        }

        // How many measuring timers would tick now.
        int measuringTimers()
        {
            setup::FreeSpaceTicks &ticks = main().ticks();
            return static_cast<int>(ticks.Timer1.ticking()) + static_cast<int>(ticks.Timer2.ticking())
                    + static_cast<int>(ticks.Timer3.ticking());
        }

        test::RunningProgram running;
    };

    // The clock has not moved here, so the caption must still be the design text: loading alone
    // measures nothing.
    TEST_F(Setup, LoadFillsTheChoices)
    {
        EXPECT_EQ(main().Combo1.items(), (std::vector<std::string> {"MegaBytes", "KiloBytes", "Bytes"}));
        EXPECT_EQ(main().Combo1.text(), "MegaBytes");
        EXPECT_EQ(main().Combo2.items(), (std::vector<std::string> {"White", "Blue"}));
        EXPECT_EQ(main().Combo2.text(), "White");
        EXPECT_EQ(main().Slider1.value(), 0);
        EXPECT_EQ(units().Label1.caption(), "MegaBytes");
        EXPECT_EQ(main().Drive1.text(), "c: [/]");
        EXPECT_EQ(caption(), DesignCaption);
        EXPECT_TRUE(form().visible());
        EXPECT_EQ(form().geometry().width, 257);
        EXPECT_EQ(form().geometry().height, 163);
        // The unit's hidden state is no control of the window: nothing can show it.
        for (const test::FakeForm::Added &added : form().controls())
        {
            for (const std::string hidden : {"Label1", "Option1", "Option2", "Option3"})
                EXPECT_NE(added.layout.name, hidden);
        }
        EXPECT_TRUE(running.user.trayIconShown());
        EXPECT_EQ(running.user.trayTip(), "Orvik Vantrel");
    }

    TEST_F(Setup, StartMeasuresInMegabytesAfterASecond)
    {
        // The test looks at 500, 1009 and 1010 ms. The second stop falls between the
        // synchronisation and the first tick, where the option is already set but no line has been
        // written.
        running.advance(500);
        EXPECT_EQ(caption(), DesignCaption);
        EXPECT_FALSE(units().Option1.value());
        EXPECT_EQ(measuringTimers(), 0);
        // The first synchronisation at 1000 ms selects megabytes; their first tick 10 ms later.
        running.advance(509);
        EXPECT_TRUE(units().Option1.value());
        EXPECT_EQ(caption(), DesignCaption);
        running.advance(1);
        EXPECT_EQ(caption(), MegabytesLine);
    }

    struct UnitListCase
    {
        const char *name;
        const char *unit;
        int option;           // 1 to 3
        // For bytes this is 1000 and for kilobytes 10, so with the switch at 2000 ms the first new
        // lines are due at 3000 ms and 2010 ms.
        int firstLineAfter;   // ms after the synchronisation that switches
        const char *line;
    };

    // Setup already derives from testing::Test, so the parameter comes in through
    // WithParamInterface; TestWithParam would bring in a second Test base.
    class UnitList : public Setup, public testing::WithParamInterface<UnitListCase>
    {
    protected:
        toolkit::OptionButton &option(int number)
        {
            // Any number other than 1 or 2 yields Option3, so a wrong number in a row would not be
            // noticed here.
            return (number == 1) ? units().Option1 : (number == 2) ? units().Option2 : units().Option3;
        }
    };

    TEST_P(UnitList, ChoiceSwitchesTheTimersAtTheNextSecond)
    {
        const UnitListCase &row = GetParam();
        // At 1010 ms the first synchronisation and the first megabytes tick are past, so the
        // choice below is a change away from a unit already being measured.
        running.advance(1010);
        ASSERT_TRUE(units().Option1.value());

        // This puts the choice at 1310 ms, in the middle of a second. The 689 ms further down
        // reach 1999 ms, the last moment before the next synchronisation, and 1 ms more reaches
        // it.
        running.advance(300);
        main().Combo1.userSelected(
                static_cast<int>(std::find(main().Combo1.items().begin(), main().Combo1.items().end(), row.unit)
                        - main().Combo1.items().begin()));
        // The list only names the unit; the option and the timers follow at the next second.
        EXPECT_EQ(units().Label1.caption(), row.unit);
        EXPECT_TRUE(units().Option1.value());
        running.advance(689);
        EXPECT_TRUE(units().Option1.value());
        running.advance(1);
        EXPECT_TRUE(option(row.option).value());
        EXPECT_FALSE(units().Option1.value());
        EXPECT_EQ(measuringTimers(), 1);
        // One millisecond before the new timer's first tick the old line must still stand:
        // switching units neither clears the caption nor measures at once.
        running.advance(row.firstLineAfter - 1);
        EXPECT_EQ(caption(), MegabytesLine);
        running.advance(1);
        EXPECT_EQ(caption(), row.line);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, UnitList,
            testing::Values(UnitListCase {"bytes", "Bytes", 3, 1000, "Free on Fixed C:\\ = 102,400,000  B"},
                    UnitListCase {"kilobytes", "KiloBytes", 2, 10, "Free on Fixed C:\\ = 100,000  KB"}),
            [](const testing::TestParamInfo<UnitListCase> &info) { return std::string {info.param.name}; });

    TEST_F(Setup, BytesTimerTicksEverySecond)
    {
        main().selectUnit(measure::Unit::Bytes);
        setup::FreeSpaceTicks &ticks = main().ticks();
        EXPECT_TRUE(ticks.Timer1.ticking());
        EXPECT_EQ(ticks.Timer1.interval(), 1000);
        EXPECT_FALSE(ticks.Timer2.enabled());
        EXPECT_FALSE(ticks.Timer3.enabled());
        running.advance(1000);
        EXPECT_EQ(caption(), BytesLine);
        // The once-a-second synchronisation never restarts the bytes timer: one line a second.
        for (const std::uint32_t clusters : {100U, 256U, 25000U})
        {
            running.system.drive('c').freeClusters = clusters;
            const std::string before = caption();
            running.advance(999);
            EXPECT_EQ(caption(), before);
            running.advance(1);
            EXPECT_NE(caption(), before);
        }
        EXPECT_EQ(caption(), BytesLine);
    }

    TEST_F(Setup, OptionRestoresAStrayCaption)
    {
        main().selectUnit(measure::Unit::Bytes);
        EXPECT_EQ(units().Label1.caption(), "Bytes");
        // This text names no unit, so the label cannot say what to measure. The next
        // synchronisation must take the unit from the selected option and write its name back, and
        // the one after that must leave the list on Bytes too.
        units().Label1.setCaption("Calcuting...");
        running.advance(1000);
        EXPECT_EQ(units().Label1.caption(), "Bytes");
        running.advance(1000);
        EXPECT_EQ(main().Combo1.text(), "Bytes");
    }

    // Whatever the user does with the unit list and the readout's menu, and in whatever
    // order, no two measuring timers ever run at once.
    TEST_F(Setup, AtMostOneMeasuringTimerRunsAfterAnyChoices)
    {
        // The fixed seed gives the same engine output on each run, so a failing step can be
        // repeated. The distributions may map it differently under another standard library.
        std::mt19937 random(20261221);
        // Values 0 to 2 call selectUnit with that unit; 3 to 5 pick entries 0 to 2 of the list. A
        // pick of 4, for example, selects list entry 1, KiloBytes.
        std::uniform_int_distribution<int> pick(0, 5);
        // Waits from 0 to 1500 ms let some choices pile up before one synchronisation while others
        // have one or two between them.
        std::uniform_int_distribution<int> wait(0, 1500);
        for (int step = 0; step < 300; ++step)
        {
            const int choice = pick(random);
            if (choice < 3)
                main().selectUnit(measure::AllUnits[static_cast<std::size_t>(choice)]);
            else
                main().Combo1.userSelected(choice - 3);
            // The count is checked both right after the choice, when a list choice may still be
            // waiting for its synchronisation, and after the wait, when the timers may have been
            // switched.
            ASSERT_LE(measuringTimers(), 1) << "after step " << step;
            running.advance(wait(random));
            ASSERT_LE(measuringTimers(), 1) << "after step " << step;
        }
        // A full second is sure to contain a synchronisation, so any pending choice has been
        // carried out and the count must now be exactly one, no longer merely at most one.
        running.advance(1000);
        EXPECT_EQ(measuringTimers(), 1);
    }

    TEST_F(Setup, UnreadyDriveShowsOneErrorBox)
    {
        running.system.drive('c').changeStatus = winapi::CallStatus::Failed;
        int boxesOpen = 0;
        int mostOpen = 0;
        int drivesAskedWhileOpen = 0;
        // While the box is open the timers go on, but their ticks ask the drive nothing and
        // open no second box.
        running.toolkit.onMessageBox = [&](const test::FakeToolkit::MessageBoxCall &) {
            ++boxesOpen;
            mostOpen = std::max(mostOpen, boxesOpen);
            const int askedBefore = running.system.calls.changeDrive + running.system.calls.getDiskFreeSpace;
            running.advance(300);
            drivesAskedWhileOpen +=
                    running.system.calls.changeDrive + running.system.calls.getDiskFreeSpace - askedBefore;
            --boxesOpen;
        };
        running.toolkit.messageBoxAnswers = {toolkit::IDCANCEL};
        main().selectUnit(measure::Unit::KiloBytes);
        running.advance(10);
        ASSERT_EQ(running.toolkit.messageBoxes.size(), 1U);
        EXPECT_EQ(mostOpen, 1);
        EXPECT_EQ(drivesAskedWhileOpen, 0);
        const test::FakeToolkit::MessageBoxCall &box = running.toolkit.messageBoxes.front();
        EXPECT_EQ(box.text, "Make sure the disk in the drive.");
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.style, 21);
        EXPECT_EQ(running.toolkit.beeps, 1);
    }

    TEST_F(Setup, RetryMeasuresAgain)
    {
        main().selectUnit(measure::Unit::MegaBytes);
        running.advance(10);
        ASSERT_EQ(caption(), MegabytesLine);

        // The failure begins only after a good line has been shown, so the test can tell an old
        // caption that was kept from a new one.
        running.system.drive('c').changeStatus = winapi::CallStatus::Failed;
        running.toolkit.onMessageBox = [&](const test::FakeToolkit::MessageBoxCall &) {
            // The drive is ready again by the time the user answers Retry.
            running.system.drive('c').changeStatus = winapi::CallStatus::Ok;
            running.system.drive('c').freeClusters = 100;
            EXPECT_EQ(caption(), MegabytesLine);
        };
        running.advance(10);
        // Answering the box does not measure by itself. The old line stays until the next tick, 10
        // ms later, reads the 100 clusters: 409,600 bytes, or 0.39 MB.
        EXPECT_EQ(caption(), MegabytesLine);
        running.advance(10);
        EXPECT_EQ(caption(), "Free on Fixed C:\\ = 0.39 MB");
        EXPECT_EQ(running.toolkit.messageBoxes.size(), 1U);
        // The exit status is still -1 here, where Cancel would have set it to 0: the program goes
        // on.
        EXPECT_EQ(running.toolkit.exitStatus, -1);

        // A failure after the Retry opens the box again.
        running.toolkit.onMessageBox = nullptr;
        // This time the query fails rather than the change to the drive; both failures must lead
        // to the same box.
        running.system.drive('c').queryFails = true;
        running.advance(10);
        EXPECT_EQ(running.toolkit.messageBoxes.size(), 2U);
    }

    // Ticks that find the drive as it was build no line and wake nobody: only a changed line
    // is handed to the user-interface thread.
    TEST_F(Setup, OnlyAChangedLineIsHandedOver)
    {
        main().selectUnit(measure::Unit::MegaBytes);
        running.advance(10);
        ASSERT_EQ(caption(), MegabytesLine);
        // The count is taken after the first line has been handed over, so the checks below
        // measure only what later ticks add.
        const int posts = running.toolkit.posts();
        running.advance(2000);
        EXPECT_EQ(running.toolkit.posts(), posts);
        // One query at 10 ms and 200 more in the next 2000 ms make 201. The ticks really did ask
        // the drive each time, so the unchanged post count does not come from a stopped timer.
        EXPECT_EQ(running.system.calls.getDiskFreeSpace, 201);

        running.system.drive('c').freeClusters = 100;
        running.advance(10);
        EXPECT_EQ(caption(), "Free on Fixed C:\\ = 0.39 MB");
        EXPECT_EQ(running.toolkit.posts(), posts + 1);
        // The same figure in another unit is another line.
        main().selectUnit(measure::Unit::KiloBytes);
        running.advance(10);
        // 100 clusters of 4,096 bytes are 400 KB. The drive has not changed since the last line,
        // but the text has, so one more post is due.
        EXPECT_EQ(caption(), "Free on Fixed C:\\ = 400  KB");
        EXPECT_EQ(running.toolkit.posts(), posts + 2);
    }

    // A tick that hangs is given up: one error box, whose Retry measures again; the answer the
    // hung call gives at last is dropped, since its error path has run.
    TEST_F(Setup, HungTickTakesTheErrorPathOnce)
    {
        main().selectUnit(measure::Unit::MegaBytes);
        running.advance(10);
        ASSERT_EQ(caption(), MegabytesLine);

        running.system.whileAsked = [&] {
            running.system.whileAsked = nullptr;
            running.measuring.reportStuck();
            running.system.drive('c').freeClusters = 100;
        };
        int boxesOpened = 0;
        running.toolkit.onMessageBox = [&](const test::FakeToolkit::MessageBoxCall &) {
            // Reported again while the box is open: no second box. Only the first box reports,
            // so that a broken guard fails the count below instead of opening boxes for ever.
            if (++boxesOpened > 1)
                return;
            running.measuring.reportStuck();
            EXPECT_EQ(caption(), MegabytesLine);
        };
        running.advance(10);
        ASSERT_EQ(running.toolkit.messageBoxes.size(), 1U);
        EXPECT_EQ(running.toolkit.beeps, 1);
        EXPECT_EQ(running.toolkit.messageBoxes.front().text, "Make sure the disk in the drive.");

        // Retry: the next tick measures afresh.
        running.toolkit.onMessageBox = nullptr;
        running.advance(10);
        EXPECT_EQ(caption(), "Free on Fixed C:\\ = 0.39 MB");
        EXPECT_EQ(running.toolkit.messageBoxes.size(), 1U);
        // Hung again after the Retry: the box opens again.
        running.measuring.reportStuck();
        running.advance(10);
        EXPECT_EQ(running.toolkit.messageBoxes.size(), 2U);
    }

    // Cancel must end the program in order: exit status 0, and the tray icon removed exactly once.
    // The caption keeps the design text because the only tick failed and had no line to write.
    TEST_F(Setup, CancelEndsTheProgram)
    {
        running.system.drive('c').queryFails = true;
        running.toolkit.messageBoxAnswers = {toolkit::IDCANCEL};
        main().selectUnit(measure::Unit::MegaBytes);
        running.advance(10);
        EXPECT_EQ(running.toolkit.exitStatus, 0);
        EXPECT_TRUE(running.program->ended());
        EXPECT_FALSE(running.user.trayIconShown());
        EXPECT_EQ(running.user.trayDeletes, 1);
        EXPECT_EQ(caption(), DesignCaption);
    }

    TEST_F(Setup, ChoicesPaintTheSample)
    {
        // Until the slider first moves, the text has the system's window-text colour, not the
        // colour of slider position 0.
        EXPECT_EQ(main().Label4.textColour(), running.toolkit.windowText);
        EXPECT_EQ(main().textColour(), running.toolkit.windowText);
        EXPECT_EQ(main().Label4.backColour(), (toolkit::Colour {255, 255, 255}));

        main().Combo2.setText("Blue");
        EXPECT_EQ(main().Label4.backColour(), (toolkit::Colour {0, 0, 255}));
        EXPECT_EQ(main().backgroundChoice(), "Blue");
        main().Combo2.setText("White");
        EXPECT_EQ(main().Label4.backColour(), (toolkit::Colour {255, 255, 255}));

        // The slider position picks the text colour: 4 gives half red, 6 half red with half green,
        // and 15 white. The sample label and the window's textColour() must agree, since either
        // may be read.
        main().Slider1.setValue(4);
        EXPECT_EQ(main().Label4.textColour(), (toolkit::Colour {128, 0, 0}));
        EXPECT_EQ(main().textColour(), (toolkit::Colour {128, 0, 0}));
        main().Slider1.setValue(15);
        EXPECT_EQ(main().textColour(), (toolkit::Colour {255, 255, 255}));
        main().Slider1.setValue(6);
        EXPECT_EQ(main().textColour(), (toolkit::Colour {128, 128, 0}));
        EXPECT_EQ(main().sliderPosition(), 6);
    }

    TEST_F(Setup, TitleBarCloseHidesAndKeepsMeasuring)
    {
        // The close request is sent through the form's own event, as the title bar would. It must
        // only hide the window: the timers and choices belong to it, and measuring goes on behind
        // it.
        form().events().onCloseRequest();
        EXPECT_FALSE(form().visible());
        running.advance(1010);
        EXPECT_EQ(caption(), MegabytesLine);
        running.program->showSetup();
        EXPECT_TRUE(form().visible());
        EXPECT_EQ(main().Combo1.text(), "MegaBytes");
    }

    // "Control Panel" brings the window to the front whether it is shown, hidden or covered
    // (the toolkit restores it where the window manager iconified it).
    TEST_F(Setup, ShowingItBringsItToTheFront)
    {
        // Loading may already have raised the window, so the count is compared with its value at
        // the start and not with zero.
        const int raises = form().raises;
        running.program->showSetup();
        EXPECT_EQ(form().raises, raises + 1);
        form().hide();
        running.program->showSetup();
        EXPECT_TRUE(form().visible());
        EXPECT_EQ(form().raises, raises + 2);
    }

    TEST_F(Setup, CloseButtonHidesAndBringsTheStripBack)
    {
        main().Slider1.setValue(9);
        main().Command1.click();
        EXPECT_FALSE(form().visible());
        ASSERT_NE(running.program->show1(), nullptr);
        running.advance(1010);
        EXPECT_EQ(caption(), MegabytesLine);

        // With the strip closed, "Close" loads it again at its computed place.
        running.program->closeReadout();
        // Closing the readout leaves work in the toolkit's deferred queue; it has to run before
        // show1() can be expected to be null.
        running.toolkit.runDeferred();
        ASSERT_EQ(running.program->show1(), nullptr);
        main().Command1.click();
        ASSERT_NE(running.program->show1(), nullptr);
        EXPECT_TRUE(running.toolkit.form("Show1")->visible());
        EXPECT_EQ(running.toolkit.form("Show1")->geometry(), (toolkit::PixelRect {658, 8, 241, 17}));
        running.program->showSetup();
        // The position set before the first close is still there, so the setup window was hidden
        // and shown again, not loaded afresh.
        EXPECT_EQ(main().Slider1.value(), 9);
    }

    struct EscapeCase
    {
        const char *name;
        int keyCode;
        int shift;
        bool closes;
    };

    class SetupKeys : public testing::TestWithParam<EscapeCase>
    {
    protected:
        test::RunningProgram running;
    };

    // Escape is "Close": the window hides and a closed strip comes back; any other key, or
    // Escape with a modifier held, leaves both as they are.
    TEST_P(SetupKeys, OnlyEscapeCloses)
    {
        const EscapeCase &row = GetParam();
        running.program->closeReadout();
        running.toolkit.runDeferred();
        test::FakeForm &form = *running.toolkit.form("Main");
        form.events().onKeyUp(row.keyCode, row.shift);
        EXPECT_EQ(form.visible(), !row.closes);
        EXPECT_EQ(running.program->show1() != nullptr, row.closes);
        EXPECT_FALSE(running.program->ended());
    }

    INSTANTIATE_TEST_SUITE_P(Cases, SetupKeys,
            testing::Values(EscapeCase {"escape", toolkit::KeyEscape, 0, true},
                    EscapeCase {"shift_escape", toolkit::KeyEscape, toolkit::ShiftMask, false},
                    EscapeCase {"alt_escape", toolkit::KeyEscape, toolkit::AltMask, false},
                    EscapeCase {"f4", toolkit::KeyF4, 0, false}),
            [](const testing::TestParamInfo<EscapeCase> &info) { return std::string {info.param.name}; });

    TEST_F(Setup, CentredOnTheScreenWithItsFrame)
    {
        // 1024 x 768 at 15 twips per pixel; the outer size includes the title bar and borders.
        const toolkit::PixelRect outer = form().frameGeometry();
        EXPECT_EQ(outer.width, 257 + 2 * test::FakeForm::Border);
        // The expected place is worked out in twips and only then turned into pixels. The outer
        // width is odd, so centring leaves half a pixel, 7.5 twips, which the integer division
        // cuts to 7 before the conversion.
        const int top = (11520 - outer.height * 15) / 2;
        const int left = (15360 - outer.width * 15) / 2;
        EXPECT_EQ(outer.x, toolkit::twipsToPixels(left, 15));
        EXPECT_EQ(outer.y, toolkit::twipsToPixels(top, 15));
    }

    TEST_F(Setup, DriveListReadsTheDrivesWhenItDropsDown)
    {
        test::FakeDrive ram;
        ram.label = "/tmp";
        ram.type = winapi::DRIVE_RAMDISK;
        running.system.addDrive('d', ram);
        // The new drive is not listed yet: the list is read at load and again when it drops down,
        // and adding a drive does not refresh it.
        EXPECT_EQ(main().Drive1.items().size(), 1U);
        main().Drive1.dropDown();
        EXPECT_EQ(main().Drive1.items(), (std::vector<std::string> {"c: [/]", "d: [/tmp]"}));
        EXPECT_EQ(main().Drive1.text(), "c: [/]");
        main().Drive1.userSelected(1);
        main().selectUnit(measure::Unit::KiloBytes);
        running.advance(10);
        EXPECT_EQ(caption(), "Free on RAM Disk D:\\ = 100,000  KB");
        // The chosen drive stays chosen when the list is read again.
        main().Drive1.dropDown();
        EXPECT_EQ(main().Drive1.text(), "d: [/tmp]");
    }

    // A line that changes on every tick reaches the caption, and so the strip, at once; the
    // title follows at most 20 times a second and shows the last line within 50 ms.
    TEST_F(Setup, TheTitleFollowsABusyDriveTwentyTimesASecond)
    {
        main().selectUnit(measure::Unit::MegaBytes);
        running.advance(10);
        ASSERT_EQ(form().title(), measure::shownLine(MegabytesLine));
        test::FakeDrive &drive = running.system.drive('c');
        int titles = 0;
        int lines = 0;
        std::string lastLine = caption();
        for (int ms = 1; ms <= 1000; ++ms)
        {
            if ((ms % 10) == 5)
                drive.freeClusters = 20000 + static_cast<std::uint32_t>(ms);
            const std::string before = form().title();
            running.advance(1);
            titles += static_cast<int>(form().title() != before);
            lines += static_cast<int>(caption() != lastLine);
            lastLine = caption();
        }
        EXPECT_EQ(lines, 100);
        EXPECT_GE(titles, 19);
        EXPECT_LE(titles, 20);
        EXPECT_EQ(caption(), "Free on Fixed C:\\ = 82.01 MB");
        running.advance(50);
        EXPECT_EQ(form().title(), measure::shownLine(caption()));

        // The next line after a quiet spell shows at once.
        running.advance(50);
        drive.freeClusters = 25000;
        running.advance(10);
        EXPECT_EQ(form().title(), measure::shownLine(MegabytesLine));
        // One more line right after it waits, but not for long.
        drive.freeClusters = 100;
        running.advance(10);
        EXPECT_EQ(caption(), "Free on Fixed C:\\ = 0.39 MB");
        EXPECT_EQ(form().title(), measure::shownLine(MegabytesLine));
        running.advance(50);
        EXPECT_EQ(form().title(), measure::shownLine(caption()));
    }

    // A layer that vouches for an unchanged drive is asked its free space alone; the line
    // still follows the figure, the unit and the chosen drive at once.
    TEST_F(Setup, AnUnchangedDriveIsAskedItsFreeSpaceAlone)
    {
        running.system.knowsChanges = true;
        main().selectUnit(measure::Unit::MegaBytes);
        running.advance(10);
        ASSERT_EQ(caption(), MegabytesLine);
        const test::FakeSystem::Calls first = running.system.calls;
        const auto fullTicks = [&] { return running.system.calls.changeDrive - first.changeDrive; };

        running.advance(1000);
        EXPECT_EQ(running.system.calls.freeBytesIfUnchanged - first.freeBytesIfUnchanged, 100);
        EXPECT_EQ(fullTicks(), 0);
        EXPECT_EQ(running.system.calls.changeDirectory, first.changeDirectory);
        EXPECT_EQ(running.system.calls.getDriveType, first.getDriveType);
        EXPECT_EQ(running.system.calls.currentDirectory, first.currentDirectory);
        EXPECT_EQ(running.system.calls.getDiskFreeSpace, first.getDiskFreeSpace);

        running.system.drive('c').freeClusters = 100;
        running.advance(10);
        EXPECT_EQ(caption(), "Free on Fixed C:\\ = 0.39 MB");
        main().selectUnit(measure::Unit::KiloBytes);
        running.advance(10);
        EXPECT_EQ(caption(), "Free on Fixed C:\\ = 400  KB");
        EXPECT_EQ(fullTicks(), 0);

        // Another drive is measured in full, also when its first measurement failed, and so is
        // one the layer cannot vouch for.
        test::FakeDrive ram;
        ram.label = "/tmp";
        ram.type = winapi::DRIVE_RAMDISK;
        ram.queryFails = true;
        running.system.addDrive('d', ram);
        main().Drive1.dropDown();
        main().Drive1.userSelected(1);
        running.advance(10);
        EXPECT_EQ(running.toolkit.messageBoxes.size(), 1U);
        running.system.drive('d').queryFails = false;
        running.advance(10);
        EXPECT_EQ(caption(), "Free on RAM Disk D:\\ = 100,000  KB");
        EXPECT_EQ(fullTicks(), 2);
        running.system.knowsChanges = false;
        running.system.drive('d').label = "/tmp/other";
        running.system.drive('d').root = "/tmp/other";
        running.advance(10);
        EXPECT_EQ(caption(), "Free on RAM Disk /tmp/other = 100,000  KB");
        EXPECT_EQ(fullTicks(), 3);
    }

    TEST_F(Setup, OutsideTextReachesEveryWindowUnchanged)
    {
        test::FakeDrive markup;
        // Label and root come from outside the program. With markup in both, any window that
        // interpreted or escaped the text would differ from the exact strings expected below.
        markup.label = "<b>x</b>";
        markup.root = "<b>x</b>";
        running.system.addDrive('d', markup);
        main().Drive1.dropDown();
        main().Drive1.userSelected(1);
        EXPECT_EQ(main().Drive1.text(), "d: [<b>x</b>]");
        main().selectUnit(measure::Unit::KiloBytes);
        running.advance(10);
        EXPECT_EQ(caption(), "Free on Fixed <b>x</b> = 100,000  KB");
        running.user.sendTrayNotification(winapi::WM_LBUTTONDBLCLK);
        ASSERT_FALSE(running.toolkit.messageBoxes.empty());
        // The message box and the readout put the directory between U+2068 and U+2069, while the
        // caption checked above stays plain. Apart from those two marks the text must be
        // identical.
        EXPECT_EQ(running.toolkit.messageBoxes.back().text, "Free on Fixed \u2068<b>x</b>\u2069 = 100,000  KB");
        running.advance(10);
        EXPECT_EQ(running.program->show1()->Text1.caption(), "Free on Fixed \u2068<b>x</b>\u2069 = 100,000  KB");
    }
}
