// The About window on the fakes: its load and layout, the hover-revealed OK button, the
// hidden photograph and note, the report, and closing.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "about/about_orvik.h"
#include "about/notices.h"
#include "setup/main_window.h"
#include "shell/program.h"
#include "support/running_program.h"
#include "toolkit/toolkit.h"
#include "version.h"

using namespace vantrel;

namespace
{
    // Runs the program on fakes with a chosen screen. The constructor does not open the About
    // window, so a test can prepare the screen, version or choices first and then call open().
    struct About
    {
        explicit About(int widthPixels = 1024, int heightPixels = 768, int twipsPerPixel = 15)
            : running {test::rootDrive(), widthPixels, heightPixels, twipsPerPixel}
        {
            // Setting the version after the program has started is early enough, because the
            // report asks for it at the press of its button. The minor version is left alone; the
            // report test relies on it being 0 to read "4.0".
            running.system.version.dwPlatformId = winapi::VER_PLATFORM_WIN32_NT;
            running.system.version.dwMajorVersion = 4;
            running.system.version.dwBuildNumber = 1381;
        }

        // Goes through the program's own entry point. While the window is open a further call
        // gives the same pointer; after a close it builds a new window, so pointers from before
        // the close must not be used again.
        about::AboutOrvik *open()
        {
            running.program->showAbout();
            return running.program->aboutOrvik();
        }

        // Looks the form up by name at each call. The result is null once a closed window's
        // deferred removal has run, so fetch it anew instead of keeping it across a close.
        test::FakeForm *form() const
        {
            return running.toolkit.form("AboutOrvik");
        }

        // Gives the layout a control was added with, not its present state. The window must be
        // open. An unknown name throws, so a misspelt control fails the test instead of comparing
        // against some default.
        const toolkit::ControlSpec &layout(const std::string &name) const
        {
            for (const test::FakeForm::Added &added : form()->controls())
            {
                if (added.layout.name == name)
                    return added.layout;
            }
            throw std::out_of_range(name);
        }

        // The setup window's unit and colour choices, as the user makes them.
        void choose(const std::string &unit, int colour)
        {
            setup::Main &main = running.program->main();
            main.Combo1.setText(unit);
            main.Slider1.setValue(colour);
        }

        // The order matters: with Bytes and colour 15 chosen, the click on Image1 shows Image2,
        // and the click on Image2 then shows Text1. The setup window is left on those choices,
        // which later steps of a test may need to change.
        void revealPhotographAndNote()
        {
            choose("Bytes", 15);
            running.program->aboutOrvik()->Image1.mouseUp(toolkit::MouseButton::Left, true);
            running.program->aboutOrvik()->Image2.mouseUp(toolkit::MouseButton::Left, true);
        }

        test::RunningProgram running;
    };

    TEST(AboutOrvik, LoadShowsTheDesign)
    {
        About about;
        about::AboutOrvik *window = about.open();
        ASSERT_NE(window, nullptr);
        test::FakeForm &form = *about.form();
        EXPECT_EQ(form.caption(), "About Vantrel!");
        EXPECT_EQ(form.style(), toolkit::FormStyle::FixedToolWindow);
        EXPECT_TRUE(form.layout().programIcon);
        EXPECT_EQ(form.geometry().width, 204);
        EXPECT_EQ(form.geometry().height, 289);
        EXPECT_TRUE(form.visible());
        // The whole list is compared, so a missing, extra or reordered control fails. The order
        // counts because some of these controls share the same place.
        EXPECT_EQ(form.stacking(),
                (std::vector<std::string> {"Image1", "Image2", "Label4", "Line1", "Line2", "Label2", "Label3", "Label1",
                        "Text1", "Command1", "Command2"}));
        EXPECT_FALSE(window->Command2.visible());
        EXPECT_FALSE(window->Image2.visible());
        EXPECT_FALSE(window->Text1.visible());
        EXPECT_TRUE(window->Image1.visible());
        EXPECT_TRUE(window->Label4.caption().empty());
        EXPECT_EQ(window->Label3.caption(), "OK");
        EXPECT_EQ(window->Label1.caption(),
                "Vantrel is free software under the MIT licence: you may use it, copy it and give it away "
                "free of charge, and change it, as long as its copyright and licence notice go with it.");
        // Built from Version, so a new version number needs no change here.
        EXPECT_EQ(window->Label2.caption(),
                std::string("Vantrel ") + Version + " Copyright (c) 2026 Orvik. MIT licence.");
        // The report button has the focus from the start, although its place lies below the client
        // area.
        EXPECT_EQ(form.focused(), &window->Command1);
        // Both sizes have an exact binary form, so plain equality is enough.
        EXPECT_EQ(about.layout("Label1").font.points, 9.0);
        EXPECT_EQ(about.layout("Label2").font.points, 6.75);
    }

    struct PlaceCase
    {
        // Serves both as the control to look up and as the suffix of the test's name, so it may
        // hold only letters, digits and underscores.
        const char *name;
        toolkit::PixelRect place;
    };

    class Places : public testing::TestWithParam<PlaceCase>
    { };

    // At 15 twips per pixel; the report button lies below the client area, which ends at 289.
    TEST_P(Places, ControlAtItsPlace)
    {
        About about;
        ASSERT_NE(about.open(), nullptr);
        const PlaceCase &row = GetParam();
        // The layout is kept in twips and converted with the fake screen's ratio: at 15 twips per
        // pixel, a left edge of 120 twips is pixel 8.
        EXPECT_EQ(toolkit::pixelRect(about.layout(row.name).rect, about.running.toolkit.screen()), row.place);
    }

    // Three pairs overlap: Command2 and Label3, Text1 and Label1, Image2 and Image1. The first two
    // pairs match exactly, but Image2 is 150 pixels wide against 157, which leaves a 7-pixel strip
    // of Image1 uncovered on the right.
    INSTANTIATE_TEST_SUITE_P(Controls, Places,
            testing::Values(PlaceCase {"Command2", {144, 264, 49, 17}}, PlaceCase {"Command1", {0, 336, 33, 17}},
                    PlaceCase {"Text1", {8, 96, 185, 81}}, PlaceCase {"Label1", {8, 96, 185, 81}},
                    PlaceCase {"Label3", {144, 264, 49, 17}}, PlaceCase {"Label2", {8, 264, 121, 25}},
                    PlaceCase {"Label4", {8, 192, 185, 57}}, PlaceCase {"Image2", {24, 8, 150, 89}},
                    PlaceCase {"Image1", {24, 8, 157, 89}}),
            [](const testing::TestParamInfo<PlaceCase> &info) { return std::string {info.param.name}; });

    struct ScreenCase
    {
        const char *name;
        int width;
        int height;
        int twipsPerPixel;
    };

    class Centring : public testing::TestWithParam<ScreenCase>
    { };

    // Whole twips of the outer size, frame included, halved toward zero: a screen lower than
    // the window gives a negative top.
    TEST_P(Centring, CentredOnTheScreen)
    {
        const ScreenCase &row = GetParam();
        About about(row.width, row.height, row.twipsPerPixel);
        ASSERT_NE(about.open(), nullptr);
        const toolkit::PixelRect outer = about.form()->frameGeometry();
        // Halving is done in twips, before the conversion to pixels. At 15 twips per pixel an odd
        // pixel of difference is 15 twips, which halves to 7, so the final rounding is left to
        // twipsToPixels. An outer height of 310 on a 200-pixel screen would give (3000 - 4650) / 2
        // = -825 twips, or -55 pixels.
        const int top = (row.height * row.twipsPerPixel - outer.height * row.twipsPerPixel) / 2;
        const int left = (row.width * row.twipsPerPixel - outer.width * row.twipsPerPixel) / 2;
        EXPECT_EQ(outer.y, toolkit::twipsToPixels(top, row.twipsPerPixel));
        EXPECT_EQ(outer.x, toolkit::twipsToPixels(left, row.twipsPerPixel));
    }

    // The last case changes the ratio as well as the size: an inch is 1440 twips, so 120 dots per
    // inch makes 12 twips per pixel, where 96 makes 15.
    INSTANTIATE_TEST_SUITE_P(Screens, Centring,
            testing::Values(ScreenCase {"s1024x768", 1024, 768, 15}, ScreenCase {"s800x600", 800, 600, 15},
                    ScreenCase {"s640x480", 640, 480, 15}, ScreenCase {"lower_than_the_window", 320, 200, 15},
                    ScreenCase {"s1280x960_120dpi", 1280, 960, 12}),
            [](const testing::TestParamInfo<ScreenCase> &info) { return std::string {info.param.name}; });

    // Centring computes its expected value with a formula; this test pins the sign without one. A
    // client area 289 pixels high cannot fit on 200 lines, so a centred window has to start above
    // the screen.
    TEST(AboutOrvik, ALowScreenGivesANegativeTop)
    {
        About about(320, 200, 15);
        ASSERT_NE(about.open(), nullptr);
        EXPECT_LT(about.form()->frameGeometry().y, 0);
    }

    // The targets of a pointer move. Hover turns them into calls on the matching control, except
    // for Background, which goes to the form's own event, and Note, which makes no call.
    enum class Over
    {
        OkLabel,
        Background,
        Notice,
        MakerNotice,
        Report,
        Logo,
        Photograph,
        Note
    };

    // shownBefore is the state of Command2 that the test sets up, and shownAfter is the state it
    // expects once the pointer has moved.
    struct HoverCase
    {
        const char *name;
        Over over;
        bool revealed;   // the photograph and the note are shown
        bool shownBefore;
        bool shownAfter;
    };

    class Hover : public testing::TestWithParam<HoverCase>
    { };

    TEST_P(Hover, PointerShowsAndHidesTheOkButton)
    {
        const HoverCase &row = GetParam();
        About about;
        about::AboutOrvik *window = about.open();
        ASSERT_NE(window, nullptr);
        // The reveal comes before the hover, so the pointer move over Label3 is the last thing to
        // touch Command2 before its starting state is checked.
        if (row.revealed)
            about.revealPhotographAndNote();
        if (row.shownBefore)
            window->Label3.mouseMove();
        // Without this check, a case that expects the button to stay as it was could pass from the
        // wrong starting state.
        ASSERT_EQ(window->Command2.visible(), row.shownBefore);
        switch (row.over)
        {
        case Over::OkLabel:
            window->Label3.mouseMove();
            break;
        case Over::Background:
            about.form()->events().onMouseMove();
            break;
        case Over::Notice:
            window->Label1.mouseMove();
            break;
        case Over::MakerNotice:
            window->Label2.mouseMove();
            break;
        case Over::Report:
            window->Label4.mouseMove();
            break;
        case Over::Logo:
            window->Image1.mouseMove();
            break;
        case Over::Photograph:
            window->Image2.mouseMove();
            break;
        case Over::Note:
            break;   // the note has no mouse handlers at all
        }
        EXPECT_EQ(window->Command2.visible(), row.shownAfter);
    }

    // Image2 is tried with the button shown and with it hidden, which tells leaving the button
    // alone from hiding or showing it. The cases over Image2 and Text1 need the reveal, since both
    // are hidden when the window loads.
    INSTANTIATE_TEST_SUITE_P(Cases, Hover,
            testing::Values(HoverCase {"ok_label_shows", Over::OkLabel, false, false, true},
                    HoverCase {"ok_button_stays", Over::OkLabel, false, true, true},
                    HoverCase {"background_hides", Over::Background, false, true, false},
                    HoverCase {"background_hides_again", Over::Background, false, false, false},
                    HoverCase {"label1_hides", Over::Notice, false, true, false},
                    HoverCase {"label2_hides", Over::MakerNotice, false, true, false},
                    HoverCase {"label4_hides", Over::Report, false, true, false},
                    HoverCase {"image1_hides", Over::Logo, false, true, false},
                    HoverCase {"image2_keeps_shown", Over::Photograph, true, true, true},
                    HoverCase {"image2_keeps_hidden", Over::Photograph, true, false, false},
                    HoverCase {"text1_keeps_shown", Over::Note, true, true, true}),
            [](const testing::TestParamInfo<HoverCase> &info) { return std::string {info.param.name}; });

    // The ways to close the window; each acts as the OK button.
    enum class Way
    {
        OkButton,
        TitleBar,
        Escape
    };

    class Closing : public testing::TestWithParam<Way>
    { };

    TEST_P(Closing, UnloadsTheWindow)
    {
        About about;
        about::AboutOrvik *window = about.open();
        ASSERT_NE(window, nullptr);
        switch (GetParam())
        {
        case Way::OkButton:
            // Command2 is hidden until the pointer passes over Label3, so the test takes the same
            // path as a user before clicking.
            window->Label3.mouseMove();
            window->Command2.click();
            break;
        case Way::TitleBar:
            about.form()->events().onCloseRequest();
            break;
        case Way::Escape:
            about.form()->events().onKeyUp(toolkit::KeyEscape, 0);
            break;
        }
        // Closing has two stages. The program drops its pointer and the form hides at once, but
        // the form still exists until the deferred work runs; that is why it can be asked for its
        // visibility first and is expected to be null only afterwards.
        EXPECT_EQ(about.running.program->aboutOrvik(), nullptr);
        EXPECT_FALSE(about.form()->visible());
        about.running.toolkit.runDeferred();
        EXPECT_EQ(about.form(), nullptr);
        // Closing this window must not take the tray icon with it.
        EXPECT_TRUE(about.running.user.trayIconShown());
        EXPECT_EQ(about.running.toolkit.exitStatus, -1);
    }

    INSTANTIATE_TEST_SUITE_P(Ways, Closing, testing::Values(Way::OkButton, Way::TitleBar, Way::Escape),
            [](const testing::TestParamInfo<Way> &info) {
                switch (info.param)
                {
                case Way::OkButton:
                    return "ok_button";
                case Way::TitleBar:
                    return "title_bar";
                case Way::Escape:
                    return "escape";
                }
                // Reached only for a value outside the enumeration. It is a string literal like
                // the other returns, so the lambda's return type is deduced as one type.
                return "";
            });

    struct OtherKeyCase
    {
        const char *name;
        int keyCode;
        int shift;
    };

    class OtherKeys : public testing::TestWithParam<OtherKeyCase>
    { };

    // Only Escape on its own closes; the window keeps what was revealed in it.
    TEST_P(OtherKeys, LeaveTheWindowOpen)
    {
        const OtherKeyCase &row = GetParam();
        About about;
        about::AboutOrvik *window = about.open();
        ASSERT_NE(window, nullptr);
        // Revealed content acts as a marker: a window that was closed and built again would have
        // lost it, even if it had the same address.
        about.revealPhotographAndNote();
        about.form()->events().onKeyUp(row.keyCode, row.shift);
        // Runs any queued removal, so a close that was merely deferred would show up in the checks
        // below.
        about.running.toolkit.runDeferred();
        EXPECT_EQ(about.running.program->aboutOrvik(), window);
        EXPECT_TRUE(about.form()->visible());
        EXPECT_TRUE(window->Image2.visible());
        EXPECT_TRUE(window->Text1.visible());
    }

    // The first two cases pair Escape with a modifier, so a handler that looked at the key code
    // alone would fail them. Alt+F4 arrives here as a plain key release, not as a close request.
    INSTANTIATE_TEST_SUITE_P(Cases, OtherKeys,
            testing::Values(OtherKeyCase {"shift_escape", toolkit::KeyEscape, toolkit::ShiftMask},
                    OtherKeyCase {"ctrl_escape", toolkit::KeyEscape, toolkit::CtrlMask},
                    OtherKeyCase {"alt_f4", toolkit::KeyF4, toolkit::AltMask}, OtherKeyCase {"letter", 'A', 0},
                    OtherKeyCase {"unknown_key", 0, 0}),
            [](const testing::TestParamInfo<OtherKeyCase> &info) { return std::string {info.param.name}; });

    // The notices: the licence in the distribution terms, the version in the maker's notice.
    TEST(AboutOrvik, NoticesNameTheLicenceAndTheVersion)
    {
        // Looks for key phrases, so the wording around them can change without failing this test.
        const std::string terms = about::DistributionNotice;
        EXPECT_NE(terms.find("MIT licence"), std::string::npos);
        EXPECT_NE(terms.find("use it"), std::string::npos);
        EXPECT_NE(terms.find("give it away"), std::string::npos);
        EXPECT_NE(about::MakerNotice.find(std::string("Vantrel ") + Version), std::string::npos);
        EXPECT_NE(about::MakerNotice.find("2026 Orvik"), std::string::npos);
    }

    TEST(AboutOrvik, OpeningAgainKeepsEverything)
    {
        About about;
        about::AboutOrvik *window = about.open();
        ASSERT_NE(window, nullptr);
        about.revealPhotographAndNote();
        window->Command1.click();
        const std::string report = window->Label4.caption();
        // Makes sure the comparison at the end is not between two empty captions.
        ASSERT_FALSE(report.empty());
        window->Label3.mouseMove();
        about.form()->move(100, 50);
        // Compared by growth and not by an exact count, as opening and moving the window may
        // already have raised it.
        const int raises = about.form()->raises;

        EXPECT_EQ(about.open(), window);
        EXPECT_GT(about.form()->raises, raises);
        // The moved position has to survive; centring the window again would undo the user's
        // placement.
        EXPECT_EQ(about.form()->frameGeometry().x, 100);
        EXPECT_EQ(about.form()->frameGeometry().y, 50);
        EXPECT_TRUE(window->Image2.visible());
        EXPECT_TRUE(window->Text1.visible());
        EXPECT_TRUE(window->Command2.visible());
        EXPECT_EQ(window->Label4.caption(), report);
    }

    TEST(AboutOrvik, ReportButtonWritesTheReportAfresh)
    {
        About about;
        about::AboutOrvik *window = about.open();
        ASSERT_NE(window, nullptr);
        // The comparison is exact, down to the two spaces before 4.0 and the order of the
        // characters that end each line.
        const std::string expected = "You are running Windows NT\n\rversion  4.0 Build 1381\n\r"
                                     "and your Windows is running in \n\rNormal Mode.\n\r";
        window->Command1.click();
        EXPECT_EQ(window->Label4.caption(), expected);
        // A second press replaces the report with an identical one.
        window->Command1.click();
        EXPECT_EQ(window->Label4.caption(), expected);
        // Both presses write the same text, so the caption cannot show that the second one did any
        // work; the count of version calls does.
        EXPECT_EQ(about.running.system.calls.getVersionEx, 2);
        EXPECT_FALSE(window->Command2.visible());
        EXPECT_EQ(about.running.program->aboutOrvik(), window);
    }

    struct RevealCase
    {
        const char *name;
        const char *unit;
        int colour;
        bool revealed;
    };

    class Reveal : public testing::TestWithParam<RevealCase>
    { };

    TEST_P(Reveal, LogoRevealsThePhotographOnlyForBytesAndColour15)
    {
        const RevealCase &row = GetParam();
        About about;
        about::AboutOrvik *window = about.open();
        ASSERT_NE(window, nullptr);
        about.choose(row.unit, row.colour);
        window->Image1.mouseUp(toolkit::MouseButton::Left, true);
        EXPECT_EQ(window->Image2.visible(), row.revealed);
        // One click on the logo goes no further than the photograph; the note needs a click on the
        // photograph itself.
        EXPECT_FALSE(window->Text1.visible());
        // The choices count at the click only: changing them afterwards changes nothing.
        about.choose(row.revealed ? "KiloBytes" : "Bytes", 15);
        // The switch above goes against the case: a revealed photograph gets a unit that fails the
        // check, a hidden one gets the pair that passes. A check that followed the choices live
        // would change the picture here.
        EXPECT_EQ(window->Image2.visible(), row.revealed);
    }

    // The failing cases miss one condition at a time: colour 14 with the right unit, or colour 15
    // with the wrong one. This shows that both conditions are needed.
    INSTANTIATE_TEST_SUITE_P(Cases, Reveal,
            testing::Values(RevealCase {"bytes_colour_14", "Bytes", 14, false},
                    RevealCase {"kilobytes_colour_15", "KiloBytes", 15, false},
                    RevealCase {"megabytes_colour_15", "MegaBytes", 15, false},
                    RevealCase {"bytes_colour_15", "Bytes", 15, true}),
            [](const testing::TestParamInfo<RevealCase> &info) { return std::string {info.param.name}; });

    TEST(AboutOrvik, ClickOnTheUncoveredLogoRunsTheCheckAgain)
    {
        About about;
        about::AboutOrvik *window = about.open();
        ASSERT_NE(window, nullptr);
        about.revealPhotographAndNote();
        // Hidden by hand so that a click on Image1 which wrongly brought the note back would be
        // noticed.
        window->Text1.setVisible(false);
        about.choose("KiloBytes", 15);
        window->Image1.mouseUp(toolkit::MouseButton::Left, true);
        // The check fails for KiloBytes, yet the photograph stays: a failed check does not hide
        // what an earlier one revealed.
        EXPECT_TRUE(window->Image2.visible());
        EXPECT_FALSE(window->Text1.visible());
    }

    TEST(AboutOrvik, NoteOnlyAfterThePhotograph)
    {
        About about;
        about::AboutOrvik *window = about.open();
        ASSERT_NE(window, nullptr);
        // Clicks the logo with the choices as they stand after the start; whatever that does to
        // the photograph, the note must stay hidden.
        window->Image1.mouseUp(toolkit::MouseButton::Left, true);
        EXPECT_FALSE(window->Text1.visible());
        about.revealPhotographAndNote();
        EXPECT_TRUE(window->Text1.visible());
        EXPECT_EQ(about.layout("Text1").tabIndex, 5);
        // The report button keeps the focus until the user moves it.
        EXPECT_EQ(about.form()->focused(), &window->Command1);
        const std::string &note = window->Text1.text();
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix without scanning the note.
        EXPECT_EQ(note.rfind("You Finally Made It !!!\r\n\r\n", 0), 0U);
        EXPECT_GT(note.size(), 650U);
    }

    TEST(AboutOrvik, ClosingResetsTheWindow)
    {
        About about;
        about::AboutOrvik *first = about.open();
        ASSERT_NE(first, nullptr);
        // A copy, since the form it comes from is destroyed before the comparison.
        const toolkit::PixelRect centred = about.form()->frameGeometry();
        about.revealPhotographAndNote();
        first->Command1.click();
        // Moves the window off centre; otherwise a reopened window that kept its old position
        // would look the same as one centred afresh.
        about.form()->move(centred.x + 40, centred.y + 40);
        first->Label3.mouseMove();
        first->Command2.click();
        // The old form must be gone before the window is opened again, because form() finds it by
        // name and both would carry the same one.
        about.running.toolkit.runDeferred();
        ASSERT_EQ(about.form(), nullptr);

        // The two pointers are not compared: the first window has been destroyed, and the new one
        // may be given the same address. Its contents show whether it started afresh.
        about::AboutOrvik *second = about.open();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(about.form()->frameGeometry(), centred);
        EXPECT_FALSE(second->Command2.visible());
        EXPECT_FALSE(second->Image2.visible());
        EXPECT_FALSE(second->Text1.visible());
        EXPECT_TRUE(second->Label4.caption().empty());
        EXPECT_EQ(about.form()->focused(), &second->Command1);
    }
}
