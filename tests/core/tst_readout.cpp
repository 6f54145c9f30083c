// The readout strip and its context menu on the fakes: placement, the refresh, dragging,
// closing and hiding, and the menu's items.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "about/about_orvik.h"
#include "readout/right_click.h"
#include "readout/show1.h"
#include "setup/main_window.h"
#include "setup/unit_sync.h"
#include "shell/program.h"
#include "support/running_program.h"
#include "toolkit/toolkit.h"

using namespace vantrel;

namespace
{
    struct Strip
    {
        explicit Strip(int widthPixels = 1024, int heightPixels = 768, int twipsPerPixel = 15)
            : Strip(widthPixels, heightPixels, twipsPerPixel, twipsPerPixel)
        { }

        Strip(int widthPixels, int heightPixels, int twipsPerPixelX, int twipsPerPixelY)
            : running {test::rootDrive(), widthPixels, heightPixels, twipsPerPixelX, twipsPerPixelY}
        { }

        readout::Show1 *show1() const
        {
            return running.program->show1();
        }

        test::FakeForm *form() const
        {
            return running.toolkit.form("Show1");
        }

        toolkit::PixelRect place() const
        {
            return form()->geometry();
        }

        setup::Main &main() const
        {
            return running.program->main();
        }

        // A press, a move or a release on one of the strip's controls, the cursor at the place.
        void press(toolkit::PointerControl &control, toolkit::MouseButton button, winapi::POINT cursor)
        {
            // The mouse events carry no position, so the cursor has to be in its new place before
            // the event is raised; in the other order the handler would work with the previous
            // point.
            running.user.cursor = cursor;
            control.mouseDown(button);
        }

        void moveTo(toolkit::PointerControl &control, winapi::POINT cursor)
        {
            running.user.cursor = cursor;
            control.mouseMove();
        }

        test::RunningProgram running;
    };

    // Turns a recorded window call into the type that place() returns, so that what the program
    // asked for and where the window is can be compared with one equality.
    toolkit::PixelRect rectOf(const test::FakeUser::WindowPosCall &call)
    {
        return {call.x, call.y, call.cx, call.cy};
    }

    // One screen and the two rectangles expected on it, both in pixels: design is the one the
    // load's topmost call uses, place is where the strip stands afterwards.
    struct PlaceCase
    {
        const char *name;
        int width;
        int height;
        int twipsPerPixel;
        toolkit::PixelRect design;
        toolkit::PixelRect place;
    };

    class Placement : public testing::TestWithParam<PlaceCase>
    { };

    // Checks the load through the recorded window calls and then the refreshes that follow. Both
    // twips factors must equal the row's, since the strip's pixels depend on them.
    TEST_P(Placement, PlacedByTheScreen)
    {
        const PlaceCase &row = GetParam();
        Strip strip(row.width, row.height, row.twipsPerPixel);
        EXPECT_EQ(strip.running.program->twipsPerPixel().twipsPerPixelX, row.twipsPerPixel);
        EXPECT_EQ(strip.running.program->twipsPerPixel().twipsPerPixelY, row.twipsPerPixel);
        // Exactly one call is recorded by the load, and it has the design rectangle. The final
        // place is therefore reached without a second recorded call, and entry 0 is the only one
        // that may differ from row.place.
        ASSERT_EQ(strip.running.user.windowPositions.size(), 1U);
        // The load's topmost call uses the design-time rectangle, then the strip is placed.
        const test::FakeUser::WindowPosCall &load = strip.running.user.windowPositions.front();
        EXPECT_EQ(rectOf(load), row.design);
        EXPECT_EQ(load.window, strip.form()->handle());
        EXPECT_EQ(load.insertAfter, winapi::HWND_TOPMOST);
        EXPECT_EQ(load.flags, winapi::SWP_NOACTIVATE | winapi::SWP_SHOWWINDOW);
        EXPECT_EQ(strip.place(), row.place);

        // Ten seconds of refreshes keep it there, shown: twips over the screen's own factor do
        // not drift.
        strip.running.advance(10000);
        // Guards the loop below: with too few calls recorded it would pass without having compared
        // much. The loop starts at 1 because entry 0 is the load's call.
        ASSERT_GT(strip.running.user.windowPositions.size(), 20U);
        for (std::size_t tick = 1; tick < strip.running.user.windowPositions.size(); ++tick)
            EXPECT_EQ(rectOf(strip.running.user.windowPositions[tick]), row.place);
        EXPECT_EQ(strip.place(), row.place);
        EXPECT_TRUE(strip.form()->visible());
    }

    // The first three rows share one size because they share 15 twips a pixel; only the place
    // differs. The last row has the same design at 12: 241 pixels are 241 * 15 = 3615 twips, and
    // 3615 / 12 = 301.25 gives the 301 pixels expected there.
    INSTANTIATE_TEST_SUITE_P(Screens, Placement,
            testing::Values(PlaceCase {"s1024x768_96dpi", 1024, 768, 15, {127, 101, 241, 17}, {658, 8, 241, 17}},
                    PlaceCase {"s800x600_96dpi", 800, 600, 15, {127, 101, 241, 17}, {470, 6, 241, 17}},
                    PlaceCase {"s640x480_96dpi", 640, 480, 15, {127, 101, 241, 17}, {335, 5, 241, 17}},
                    PlaceCase {"s1024x768_120dpi", 1024, 768, 12, {159, 126, 301, 21}, {607, 7, 301, 21}}),
            [](const testing::TestParamInfo<PlaceCase> &info) { return std::string {info.param.name}; });

    TEST(Show1, FirstTickCopiesTheSetupWindow)
    {
        Strip strip;
        EXPECT_TRUE(strip.show1()->Text1.caption().empty());
        EXPECT_TRUE(strip.show1()->Image1.visible());
        EXPECT_TRUE(strip.show1()->Image2.visible());
        EXPECT_EQ(strip.show1()->Text1.textColour(), strip.running.toolkit.windowText);

        strip.running.advance(10);
        EXPECT_EQ(strip.show1()->Text1.caption(), "Vantrel - Setup");
        EXPECT_TRUE(strip.show1()->Image1.visible());
        EXPECT_FALSE(strip.show1()->Image2.visible());
        // A new line reaches the strip at its next refresh.
        strip.running.advance(1000);
        EXPECT_EQ(strip.show1()->Text1.caption(), "Free on Fixed C:\\ = 97.66 MB");
    }

    // The two pictures exclude each other after a refresh: Image1 goes with White and Image2 with
    // Blue. Going there and back shows that the refresh sets both and does not just show the new
    // one over the old.
    TEST(Show1, PictureFollowsTheBackground)
    {
        Strip strip;
        strip.main().Combo2.setText("Blue");
        strip.running.advance(10);
        EXPECT_FALSE(strip.show1()->Image1.visible());
        EXPECT_TRUE(strip.show1()->Image2.visible());
        strip.main().Combo2.setText("White");
        strip.running.advance(10);
        EXPECT_TRUE(strip.show1()->Image1.visible());
        EXPECT_FALSE(strip.show1()->Image2.visible());
    }

    // What changes in the setup window reaches the strip by the refresh that the change runs,
    // not by the one twice a second (none falls due here).
    struct ChangeCase
    {
        // The name becomes part of the test's name, for which GoogleTest accepts only letters,
        // digits and underscores; the same holds for the other tables here.
        const char *name;
        std::function<void(test::RunningProgram &)> change;
        // How long the change may take to be noticed. It is 0 where setting the control runs the
        // refresh itself, and 10 where a measuring tick has to see the change first.
        int waitMs;
        std::function<bool(const readout::Show1 &)> shown;
    };

    class Change : public testing::TestWithParam<ChangeCase>
    { };

    // Two things are checked together: that the change is visible on the strip, and that it took
    // exactly one refresh to get there.
    TEST_P(Change, ReachesTheStripAtOnce)
    {
        const ChangeCase &row = GetParam();
        Strip strip;
        strip.running.advance(2100);
        // The recorded window calls serve as a count of refreshes, since each refresh at rest puts
        // the strip topmost once. Any extra refresh, or none, would miss the expected refreshes +
        // 1.
        const std::size_t refreshes = strip.running.user.windowPositions.size();
        row.change(strip.running);
        strip.running.advance(row.waitMs);
        EXPECT_TRUE(row.shown(*strip.show1()));
        EXPECT_EQ(strip.running.user.windowPositions.size(), refreshes + 1);
    }

    INSTANTIATE_TEST_SUITE_P(Choices, Change,
            testing::Values(
                    ChangeCase {"text_colour",
                            [](test::RunningProgram &running) { running.program->main().Slider1.setValue(12); }, 0,
                            [](const readout::Show1 &show1) {
                                return show1.Text1.textColour() == toolkit::Colour {255, 0, 0};
                            }},
                    ChangeCase {"background",
                            [](test::RunningProgram &running) { running.program->main().Combo2.setText("Blue"); }, 0,
                            [](const readout::Show1 &show1) {
                                return show1.Image2.visible() && !show1.Image1.visible();
                            }},
                    // The megabytes tick comes every 10 ms.
                    ChangeCase {"free_space",
                            [](test::RunningProgram &running) { running.system.drive('c').freeClusters = 12500; }, 10,
                            [](const readout::Show1 &show1) {
                                return show1.Text1.caption() == "Free on Fixed C:\\ = 48.83 MB";
                            }}),
            [](const testing::TestParamInfo<ChangeCase> &info) { return std::string {info.param.name}; });

    TEST(Show1, ANewUnitReachesTheStripWithItsFirstLine)
    {
        Strip strip;
        strip.running.advance(2000);
        strip.main().selectUnit(measure::Unit::KiloBytes);
        strip.running.advance(9);
        EXPECT_EQ(strip.show1()->Text1.caption(), "Free on Fixed C:\\ = 97.66 MB");
        strip.running.advance(1);
        EXPECT_EQ(strip.show1()->Text1.caption(), "Free on Fixed C:\\ = 100,000  KB");
    }

    TEST(Show1, AtRestItRefreshesTwiceASecond)
    {
        Strip strip;
        strip.running.advance(2000);
        const std::size_t refreshes = strip.running.user.windowPositions.size();
        strip.running.advance(10000);
        EXPECT_EQ(strip.running.user.windowPositions.size(), refreshes + 20);
        // The same line from the measurement again is no change.
        EXPECT_EQ(strip.show1()->Text1.caption(), "Free on Fixed C:\\ = 97.66 MB");
    }

    // Where the toolkit reports each change of stacking, the strip at rest makes no call at all;
    // a reported change, a new line and a double-click's hiding still refresh it.
    TEST(Show1, WhereStackingIsReportedItRestsUntilAChange)
    {
        Strip strip;
        strip.running.toolkit.stackingReported = true;
        strip.running.advance(2000);
        EXPECT_EQ(strip.show1()->Text1.caption(), "Free on Fixed C:\\ = 97.66 MB");
        const std::size_t refreshes = strip.running.user.windowPositions.size();
        strip.running.advance(10000);
        EXPECT_EQ(strip.running.user.windowPositions.size(), refreshes);

        strip.form()->events().onStackingChanged();
        EXPECT_EQ(strip.running.user.windowPositions.size(), refreshes + 1);
        strip.running.system.drive('c').freeClusters = 12500;
        strip.running.advance(10);
        EXPECT_EQ(strip.show1()->Text1.caption(), "Free on Fixed C:\\ = 48.83 MB");
        strip.show1()->Image1.doubleClick(toolkit::MouseButton::Left);
        EXPECT_FALSE(strip.form()->visible());
        strip.running.advance(10);
        EXPECT_TRUE(strip.form()->visible());
        const std::size_t shown = strip.running.user.windowPositions.size();
        strip.running.advance(5000);
        EXPECT_EQ(strip.running.user.windowPositions.size(), shown);
    }

    // Changes in the setup window are passed to the strip only while it is loaded. After the
    // close, neither the changed controls nor five seconds of ticks may add a window call.
    TEST(Show1, AClosedStripIsToldOfNoChange)
    {
        Strip strip;
        strip.running.advance(2000);
        strip.running.program->closeReadout();
        // Destroys the closed window before counting, so that the changes below meet a program
        // without any strip window.
        strip.running.toolkit.runDeferred();
        const std::size_t calls = strip.running.user.windowPositions.size();
        strip.main().Slider1.setValue(4);
        strip.main().Combo2.setText("Blue");
        strip.running.advance(5000);
        EXPECT_EQ(strip.running.user.windowPositions.size(), calls);

        // Loaded again, it is told again.
        strip.running.program->showReadout();
        strip.running.advance(10);
        strip.main().Slider1.setValue(12);
        // No time passes between the slider and this check, so the colour can only have come from
        // the refresh that the change ran on the newly loaded strip.
        EXPECT_EQ(strip.show1()->Text1.textColour(), (toolkit::Colour {255, 0, 0}));
    }

    // The line is always whole on the strip. At 6 pixels a character, a line fits the 241
    // pixels up to 40 characters; one that does not widens the strip to 10/9 of the line,
    // rounded up to 16 pixels.
    struct Fitting : public testing::Test
    {
        // Changes the mount point of drive C and waits for one 10 ms measuring tick, which also
        // refreshes the strip as the line has changed. The first line must have been measured
        // before, so each test advances 1010 ms first.
        void showRoot(const char *root)
        {
            strip.running.system.drive('c').root = root;
            strip.running.advance(10);
        }

        int right() const
        {
            return strip.place().x + strip.place().width;
        }

        Strip strip;
    };

    TEST_F(Fitting, TheStripWidensToALongLineAndNarrowsBackASecondLater)
    {
        strip.running.advance(1010);
        const toolkit::PixelRect fitting = strip.place();
        EXPECT_EQ(fitting, (toolkit::PixelRect {658, 8, 241, 17}));

        // 47 characters, 282 pixels: 314, rounded up.
        showRoot("/media/alice/USB STICK");
        EXPECT_EQ(strip.show1()->Text1.caption(), "Free on Fixed \u2068/media/alice/USB STICK\u2069 = 97.66 MB");
        EXPECT_EQ(strip.place(), (toolkit::PixelRect {899 - 320, 8, 320, 17}));
        EXPECT_EQ(rectOf(strip.running.user.windowPositions.back()), strip.place());
        // The refreshes keep it.
        strip.running.advance(2000);
        EXPECT_EQ(strip.place().width, 320);

        showRoot("C:\\");
        EXPECT_EQ(strip.show1()->Text1.caption(), "Free on Fixed C:\\ = 97.66 MB");
        strip.running.advance(980);
        EXPECT_EQ(strip.place().width, 320);
        strip.running.advance(20);
        EXPECT_EQ(strip.place(), fitting);
        EXPECT_EQ(rectOf(strip.running.user.windowPositions.back()), fitting);
    }

    // A busy drive: the figure's length changes from one tick to the next. The strip takes the
    // widest line's width at once and keeps it; a narrower width comes only after every line of
    // a whole second fitted it, and then the widest of them.
    TEST_F(Fitting, TheWidthStaysStillWhileTheFigureChanges)
    {
        strip.running.advance(1010);
        test::FakeDrive &drive = strip.running.system.drive('c');
        drive.root = "/media/alice/USB STICK";
        // 1 MiB in clusters of 4096 bytes; figures of 5 ("97.66"), 3 ("97.") and 4 ("97.5")
        // characters.
        const std::vector<std::uint32_t> figures {25000, 24832, 24960};
        std::vector<int> widths;
        for (int tick = 0; tick < 300; ++tick)
        {
            drive.freeClusters = figures[static_cast<std::size_t>(tick) % figures.size()];
            strip.running.advance(10);
            widths.push_back(strip.place().width);
        }
        EXPECT_EQ(std::count(widths.begin(), widths.end(), 320), 300);
        EXPECT_EQ(right(), 899);

        // 30 characters longer: 456 pixels, wider at once.
        drive.root = "/media/alice/USB STICK of thirty more characters, ok";
        strip.running.advance(10);
        EXPECT_EQ(strip.place().width, 512);
        EXPECT_EQ(right(), 899);

        // Narrower lines, one of them fitting 320 only, for a second: 320.
        drive.root = "/media/alice/USB STICK";
        for (int tick = 0; tick < 100; ++tick)
        {
            drive.freeClusters = figures[static_cast<std::size_t>(tick) % figures.size()];
            strip.running.advance(10);
            EXPECT_EQ(strip.place().width, 512);
        }
        strip.running.advance(10);
        EXPECT_EQ(strip.place().width, 320);
        EXPECT_EQ(right(), 899);
    }

    TEST_F(Fitting, TheRightEdgeIsWhereTheUserPutTheStrip)
    {
        strip.running.advance(1010);
        strip.form()->moveByWindowManager(400, 300);
        showRoot("/media/alice/USB STICK");
        EXPECT_EQ(strip.place(), (toolkit::PixelRect {641 - 320, 300, 320, 17}));
        toolkit::Label &text1 = strip.show1()->Text1;
        strip.press(text1, toolkit::MouseButton::Left, {500, 305});
        strip.moveTo(text1, {530, 305});
        text1.mouseUp(toolkit::MouseButton::Left, true);
        showRoot("/a");
        strip.running.advance(1000);
        EXPECT_EQ(strip.place(), (toolkit::PixelRect {430, 300, 241, 17}));
    }

    TEST_F(Fitting, AWidenedStripStaysOnTheScreen)
    {
        strip.running.advance(1010);
        strip.form()->moveByWindowManager(20, 300);
        showRoot("/media/alice/USB STICK");
        EXPECT_EQ(strip.place(), (toolkit::PixelRect {0, 300, 320, 17}));
    }

    // When even the whole width of the screen is too narrow, the strip stops at 320 pixels and the
    // text gives way. The full line has 89 characters, or 534 pixels, while the room is nine
    // tenths of 320, or 288. Only the mount point is cut, so the amount of free space stays
    // readable.
    TEST(Show1, OnANarrowScreenTheMountPointIsShortenedInItsMiddle)
    {
        Strip strip(320, 240);
        strip.running.advance(1010);
        const std::string root = "/media/alice/a rather long name of a stick/and a directory in it";
        strip.running.system.drive('c').root = root;
        strip.running.advance(10);
        // Other windows read the line whole.
        EXPECT_EQ(strip.main().freeSpaceLine(), "Free on Fixed " + root + " = 97.66 MB");
        const std::string &shown = strip.show1()->Text1.caption();
        EXPECT_EQ(strip.place(), (toolkit::PixelRect {0, strip.place().y, 320, 17}));
        // 288 pixels of room: 48 characters, 25 of them the line's own words, then the ellipsis
        // and 11 characters from each end of the mount point.
        EXPECT_EQ(shown, "Free on Fixed \u2068/media/alic\u2026ctory in it\u2069 = 97.66 MB");
        // Measures with the form itself that the shortened text fits, independently of the
        // characters counted above.
        EXPECT_LE(strip.form()->textWidth(shown), 288);
    }

    struct DragCase
    {
        const char *name;
        int twipsPerPixelX;
        int twipsPerPixelY;
        toolkit::MouseButton button;
    };

    class Drag : public testing::TestWithParam<DragCase>
    { };

    TEST_P(Drag, FollowsTheCursor)
    {
        const DragCase &row = GetParam();
        Strip strip(1024, 768, row.twipsPerPixelX, row.twipsPerPixelY);
        strip.running.advance(10);
        const toolkit::PixelRect start = strip.place();
        toolkit::Label &text1 = strip.show1()->Text1;

        strip.press(text1, row.button, {700, 10});
        strip.moveTo(text1, {710, 13});
        EXPECT_EQ(strip.place().x, start.x + 10);
        EXPECT_EQ(strip.place().y, start.y + 3);
        // A move caused by the window itself, with the cursor where it was, moves nothing.
        strip.moveTo(text1, {710, 13});
        EXPECT_EQ(strip.place().x, start.x + 10);
        strip.moveTo(text1, {705, 13});
        EXPECT_EQ(strip.place().x, start.x + 5);
        EXPECT_EQ(strip.place().y, start.y + 3);

        // The refresh keeps the place the drag reached.
        strip.running.advance(30);
        EXPECT_EQ(strip.place().x, start.x + 5);
        EXPECT_EQ(strip.place().y, start.y + 3);
        EXPECT_EQ(strip.place().width, start.width);

        text1.mouseUp(row.button, true);
        strip.running.toolkit.chooseMenuItem = nullptr;
        strip.moveTo(text1, {800, 100});
        EXPECT_EQ(strip.place().x, start.x + 5);
    }

    INSTANTIATE_TEST_SUITE_P(Buttons, Drag,
            testing::Values(DragCase {"left", 15, 15, toolkit::MouseButton::Left},
                    DragCase {"right", 15, 15, toolkit::MouseButton::Right},
                    DragCase {"middle_at_120dpi", 12, 12, toolkit::MouseButton::Middle},
                    // Pixels taller than wide: across and down must each use their own factor.
                    DragCase {"left_on_oblong_pixels", 15, 12, toolkit::MouseButton::Left}),
            [](const testing::TestParamInfo<DragCase> &info) { return std::string {info.param.name}; });

    // A move by the window manager (Alt+drag, its window menu) stays: the refresh and the drag
    // take the place where the window really is.
    class WindowManagerMove : public testing::TestWithParam<int>
    { };

    // After the foreign move both later users of the place are tried in turn. Two seconds of
    // refreshes must keep 300, 200, and the drag by 10 and 10 must start from there and end at
    // 310, 210. A place remembered from the load or the last drag would fail one of the two.
    TEST_P(WindowManagerMove, IsKept)
    {
        Strip strip(1024, 768, GetParam());
        strip.running.advance(10);
        const toolkit::PixelRect start = strip.place();
        strip.form()->moveByWindowManager(300, 200);
        strip.running.advance(2000);
        EXPECT_EQ(strip.place(), (toolkit::PixelRect {300, 200, start.width, start.height}));
        EXPECT_EQ(rectOf(strip.running.user.windowPositions.back()), strip.place());

        toolkit::Label &text1 = strip.show1()->Text1;
        strip.press(text1, toolkit::MouseButton::Left, {310, 205});
        strip.moveTo(text1, {320, 215});
        text1.mouseUp(toolkit::MouseButton::Left, true);
        EXPECT_EQ(strip.place(), (toolkit::PixelRect {310, 210, start.width, start.height}));
        strip.running.advance(1000);
        EXPECT_EQ(strip.place(), (toolkit::PixelRect {310, 210, start.width, start.height}));
    }

    // The parameter is a bare number, so the name gets a suffix that tells what it counts, as in
    // 15_twips_per_pixel.
    INSTANTIATE_TEST_SUITE_P(Screens, WindowManagerMove, testing::Values(15, 12),
            [](const testing::TestParamInfo<int> &info) { return std::to_string(info.param) + "_twips_per_pixel"; });

    // A drag needs a press on the label first. The second half presses the picture instead and
    // then moves over both controls, because a press there must not start a drag that the label's
    // moves would carry on.
    TEST(Show1, MovesWithoutAPressOnTheLabelDoNothing)
    {
        Strip strip;
        strip.running.advance(10);
        const toolkit::PixelRect start = strip.place();
        strip.moveTo(strip.show1()->Text1, {720, 30});
        EXPECT_EQ(strip.place(), start);

        // The bottom rows belong to the picture, not to the label.
        strip.press(strip.show1()->Image1, toolkit::MouseButton::Left, {700, 10});
        strip.moveTo(strip.show1()->Image1, {720, 30});
        strip.moveTo(strip.show1()->Text1, {740, 50});
        EXPECT_EQ(strip.place(), start);
    }

    // Closes the strip the way a user does and loads it again. The strip is dragged away first, so
    // that the comparison with computed at the end proves that a new load works out its place anew
    // and does not take over the old one.
    TEST(Show1, DoubleClickClosesAndReopensAfresh)
    {
        Strip strip;
        strip.running.advance(10);
        const toolkit::PixelRect computed = strip.place();
        toolkit::Label &text1 = strip.show1()->Text1;
        strip.press(text1, toolkit::MouseButton::Left, {700, 10});
        strip.moveTo(text1, {650, 40});
        text1.mouseUp(toolkit::MouseButton::Left, true);
        EXPECT_NE(strip.place(), computed);

        // A double click arrives as a press and a release before the double click itself, so the
        // close has to work after a drag has been begun and ended at the same point.
        text1.mouseDown(toolkit::MouseButton::Left);
        text1.mouseUp(toolkit::MouseButton::Left, true);
        text1.doubleClick(toolkit::MouseButton::Left);
        EXPECT_EQ(strip.show1(), nullptr);
        // The window outlives the unloading until the event loop runs its deferred work. Only then
        // is form() null, while show1() is null already.
        strip.running.toolkit.runDeferred();
        EXPECT_EQ(strip.form(), nullptr);
        EXPECT_FALSE(strip.running.program->ended());
        EXPECT_TRUE(strip.running.user.trayIconShown());
        EXPECT_EQ(strip.running.toolkit.exitStatus, -1);

        strip.running.program->showReadout();
        ASSERT_NE(strip.show1(), nullptr);
        EXPECT_EQ(strip.place(), computed);
        EXPECT_TRUE(strip.form()->visible());
    }

    // Only the left button closes the strip by a double click; after one with the right button it
    // must still be loaded.
    TEST(Show1, DoubleClickWithAnotherButtonIsASecondPress)
    {
        Strip strip;
        strip.show1()->Text1.doubleClick(toolkit::MouseButton::Right);
        EXPECT_NE(strip.show1(), nullptr);
    }

    struct KeyCase
    {
        const char *name;
        int keyCode;
        int shift;
        bool opensMenu;   // its "Close" is then chosen
        bool closes;
    };

    class Keys : public testing::TestWithParam<KeyCase>
    { };

    TEST_P(Keys, OnlyAltF4ClosesAndOnlyTheMenuKeysOpenTheMenu)
    {
        const KeyCase &row = GetParam();
        Strip strip;
        strip.running.advance(10);
        const toolkit::PixelRect place = strip.place();
        strip.running.toolkit.chooseMenuItem = [](const test::FakeToolkit::MenuCall &) {
            return std::optional<int> {5};
        };
        strip.form()->events().onKeyUp(row.keyCode, row.shift);
        strip.running.toolkit.runDeferred();
        EXPECT_EQ(strip.show1() == nullptr, row.closes);
        EXPECT_TRUE(strip.running.user.trayIconShown());
        EXPECT_EQ(strip.running.toolkit.exitStatus, -1);
        ASSERT_EQ(strip.running.toolkit.menus.size(), row.opensMenu ? 1U : 0U);
        if (!row.opensMenu)
            return;
        // The right button's menu, below the strip's left end.
        const test::FakeToolkit::MenuCall &menu = strip.running.toolkit.menus.front();
        EXPECT_EQ(menu.caption, "Submenu");
        EXPECT_EQ(menu.defaultItem, 5);
        EXPECT_EQ(menu.place, (toolkit::PixelPoint {place.x, place.y + place.height}));
    }

    INSTANTIATE_TEST_SUITE_P(Cases, Keys,
            testing::Values(KeyCase {"alt_f4", toolkit::KeyF4, toolkit::AltMask, false, true},
                    KeyCase {"f4_alone", toolkit::KeyF4, 0, false, false},
                    KeyCase {"alt_shift_f4", toolkit::KeyF4, toolkit::AltMask | toolkit::ShiftMask, false, false},
                    KeyCase {"alt_ctrl_f4", toolkit::KeyF4, toolkit::AltMask | toolkit::CtrlMask, false, false},
                    KeyCase {"alt_f3", toolkit::KeyF4 - 1, toolkit::AltMask, false, false},
                    KeyCase {"shift_f10", toolkit::KeyF10, toolkit::ShiftMask, true, true},
                    KeyCase {"menu_key", toolkit::KeyMenu, 0, true, true},
                    KeyCase {"f10_alone", toolkit::KeyF10, 0, false, false},
                    KeyCase {"ctrl_shift_f10", toolkit::KeyF10, toolkit::CtrlMask | toolkit::ShiftMask, false, false},
                    KeyCase {"shift_f9", toolkit::KeyF10 - 1, toolkit::ShiftMask, false, false}),
            [](const testing::TestParamInfo<KeyCase> &info) { return std::string {info.param.name}; });

    // A close asked for by the window manager takes the same path as the other ways to close:
    // unloaded at once, destroyed by the deferred work, with the program and its tray icon
    // staying.
    TEST(Show1, WindowManagerCloseUnloads)
    {
        Strip strip;
        strip.form()->events().onCloseRequest();
        EXPECT_EQ(strip.show1(), nullptr);
        strip.running.toolkit.runDeferred();
        EXPECT_EQ(strip.form(), nullptr);
        EXPECT_FALSE(strip.running.program->ended());
        EXPECT_TRUE(strip.running.user.trayIconShown());
    }

    // Hiding is not closing: show1() stays loaded and its ticks go on, so 10 ms later the strip is
    // visible again at the same place.
    TEST(Show1, BottomDoubleClickOnTheWhiteBarHidesUntilTheNextTick)
    {
        Strip strip;
        strip.running.advance(10);
        const toolkit::PixelRect place = strip.place();
        strip.show1()->Image1.doubleClick(toolkit::MouseButton::Left);
        EXPECT_FALSE(strip.form()->visible());
        EXPECT_NE(strip.show1(), nullptr);
        strip.running.advance(10);
        EXPECT_TRUE(strip.form()->visible());
        EXPECT_EQ(strip.place(), place);
    }

    TEST(Show1, AReportedChangeOfStackingBringsItBackAtOnce)
    {
        Strip strip;
        strip.running.advance(10);
        const toolkit::PixelRect place = strip.place();
        // Hidden by the window manager (iconified, say), which the toolkit reports.
        strip.form()->hide();
        // Counted after the hiding and before the report, with no time passing in between, so the
        // one added call can only come from the report.
        const std::size_t calls = strip.running.user.windowPositions.size();
        strip.form()->events().onStackingChanged();
        ASSERT_EQ(strip.running.user.windowPositions.size(), calls + 1);
        const test::FakeUser::WindowPosCall &call = strip.running.user.windowPositions.back();
        EXPECT_EQ(call.insertAfter, winapi::HWND_TOPMOST);
        EXPECT_EQ(call.flags, winapi::SWP_NOACTIVATE | winapi::SWP_SHOWWINDOW);
        EXPECT_TRUE(strip.form()->visible());
        EXPECT_EQ(strip.place(), place);
    }

    TEST(Show1, AnUnloadedStripIgnoresAReportedChange)
    {
        Strip strip;
        strip.running.advance(10);
        // Taken before the double click unloads the strip. The pointer stays valid only because
        // runDeferred() is not called in this test.
        test::FakeForm *form = strip.form();
        strip.show1()->Text1.doubleClick(toolkit::MouseButton::Left);
        const std::size_t calls = strip.running.user.windowPositions.size();
        // The report may come before the unloaded window is destroyed.
        form->events().onStackingChanged();
        EXPECT_EQ(strip.running.user.windowPositions.size(), calls);
        EXPECT_FALSE(form->visible());
    }

    // The counterpart of the test on the white bar: with Blue chosen Image2 is the picture shown,
    // and a double click on it must leave the strip visible.
    TEST(Show1, BottomDoubleClickOnTheBlueBarDoesNothing)
    {
        Strip strip;
        strip.main().Combo2.setText("Blue");
        strip.running.advance(10);
        strip.show1()->Image2.doubleClick(toolkit::MouseButton::Left);
        EXPECT_TRUE(strip.form()->visible());
    }

    // The readout's context menu.

    std::optional<int> chooseItem(int index)
    {
        return index;
    }

    TEST(RightClick, MenuHoldsTheItemsWithCloseInBold)
    {
        Strip strip;
        EXPECT_EQ(strip.running.program->rightClick(), nullptr);
        for (int time = 0; time < 2; ++time)
            strip.show1()->Text1.mouseUp(toolkit::MouseButton::Right, true);
        ASSERT_EQ(strip.running.toolkit.menus.size(), 2U);
        for (const test::FakeToolkit::MenuCall &menu : strip.running.toolkit.menus)
        {
            EXPECT_EQ(menu.caption, "Submenu");
            EXPECT_EQ(menu.items,
                    (std::vector<std::string> {
                            "MegaBytes", "KiloBytes", "Bytes", "-", "Control Panel", "Close", "-", "About"}));
            EXPECT_EQ(menu.defaultItem, 5);
            // At the cursor.
            EXPECT_EQ(menu.place, std::nullopt);
        }
        EXPECT_NE(strip.running.program->rightClick(), nullptr);
    }

    struct ReleaseCase
    {
        const char *name;
        bool onLabel;
        toolkit::MouseButton button;
        std::size_t menus;
    };

    class Release : public testing::TestWithParam<ReleaseCase>
    { };

    TEST_P(Release, OnlyARightReleaseOnTheLabelOpensTheMenu)
    {
        const ReleaseCase &row = GetParam();
        Strip strip;
        // The label and the picture are different types, so one side is cast to their common base;
        // the other then converts to it and the expression can bind to a reference.
        toolkit::PointerControl &control =
                row.onLabel ? static_cast<toolkit::PointerControl &>(strip.show1()->Text1) : strip.show1()->Image1;
        control.mouseDown(row.button);
        control.mouseUp(row.button, true);
        EXPECT_EQ(strip.running.toolkit.menus.size(), row.menus);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, Release,
            testing::Values(ReleaseCase {"right_on_the_label", true, toolkit::MouseButton::Right, 1},
                    ReleaseCase {"left_on_the_label", true, toolkit::MouseButton::Left, 0},
                    ReleaseCase {"middle_on_the_label", true, toolkit::MouseButton::Middle, 0},
                    ReleaseCase {"right_on_the_bottom_strip", false, toolkit::MouseButton::Right, 0}),
            [](const testing::TestParamInfo<ReleaseCase> &info) { return std::string {info.param.name}; });

    // One menu item with the state expected after choosing it. The three flags at the end say
    // which windows are there: the setup window shown, the strip loaded, the about window loaded.
    struct ItemCase
    {
        const char *name;
        int index;
        int optionBefore;   // 1 to 3: the unit selected before the menu opens
        int optionAfter;
        bool setupShown;
        bool stripLoaded;
        bool aboutLoaded;
    };

    class Items : public testing::TestWithParam<ItemCase>
    { };

    TEST_P(Items, EachItemActs)
    {
        const ItemCase &row = GetParam();
        Strip strip;
        setup::UnitSync &units = strip.main().units();
        strip.main().selectUnit(measure::AllUnits[static_cast<std::size_t>(row.optionBefore - 1)]);
        strip.running.toolkit.form("Main")->hide();
        strip.running.toolkit.chooseMenuItem = [&row](const test::FakeToolkit::MenuCall &) {
            return chooseItem(row.index);
        };
        strip.show1()->Text1.mouseUp(toolkit::MouseButton::Right, true);
        strip.running.toolkit.runDeferred();

        const std::vector<const toolkit::OptionButton *> options {&units.Option1, &units.Option2, &units.Option3};
        for (int number = 1; number <= 3; ++number)
            EXPECT_EQ(options[static_cast<std::size_t>(number - 1)]->value(), number == row.optionAfter) << number;
        EXPECT_EQ(strip.running.toolkit.form("Main")->visible(), row.setupShown);
        EXPECT_EQ(strip.show1() != nullptr, row.stripLoaded);
        EXPECT_EQ(strip.form() != nullptr, row.stripLoaded);
        EXPECT_EQ(strip.running.program->aboutOrvik() != nullptr, row.aboutLoaded);
        EXPECT_TRUE(strip.running.user.trayIconShown());
        EXPECT_EQ(strip.running.toolkit.exitStatus, -1);
    }

    // The separators start from the second unit, so a choice wrongly taken for the first item
    // would show as a changed option. Choosing the unit already selected must leave it selected.
    INSTANTIATE_TEST_SUITE_P(Cases, Items,
            testing::Values(ItemCase {"megabytes", 0, 2, 1, false, true, false},
                    ItemCase {"megabytes_again", 0, 1, 1, false, true, false},
                    ItemCase {"kilobytes", 1, 1, 2, false, true, false},
                    ItemCase {"bytes", 2, 1, 3, false, true, false},
                    ItemCase {"separator_3", 3, 2, 2, false, true, false},
                    ItemCase {"control_panel", 4, 1, 1, true, true, false},
                    ItemCase {"close", 5, 1, 1, false, false, false},
                    ItemCase {"separator_6", 6, 2, 2, false, true, false},
                    ItemCase {"about", 7, 1, 1, false, true, true}),
            [](const testing::TestParamInfo<ItemCase> &info) { return std::string {info.param.name}; });

    TEST(RightClick, KilobytesReachTheStripWhileTheSetupWindowIsHidden)
    {
        Strip strip;
        strip.running.toolkit.form("Main")->hide();
        strip.running.toolkit.chooseMenuItem = [](const test::FakeToolkit::MenuCall &) { return chooseItem(1); };
        strip.show1()->Text1.mouseUp(toolkit::MouseButton::Right, true);
        EXPECT_TRUE(strip.main().units().Timer4.ticking());
        strip.running.advance(10);
        EXPECT_EQ(strip.main().freeSpaceLine(), "Free on Fixed C:\\ = 100,000  KB");
        strip.running.advance(10);
        EXPECT_EQ(strip.show1()->Text1.caption(), "Free on Fixed C:\\ = 100,000  KB");
        EXPECT_EQ(strip.main().Combo1.text(), "MegaBytes");
        // The unit list follows at the next second.
        strip.running.advance(1000);
        EXPECT_EQ(strip.main().Combo1.text(), "KiloBytes");
        EXPECT_FALSE(strip.running.toolkit.form("Main")->visible());
    }

    // The hardest way to close: the menu opens inside the label's release handler, and its Close
    // item unloads the strip that owns that label. Destroying it there would leave the handler
    // running in a dead object.
    TEST(RightClick, CloseFromTheStripsOwnReleaseIsSafe)
    {
        Strip strip;
        strip.running.advance(10);
        const toolkit::PixelRect computed = strip.place();
        // Kept because the program no longer hands the strip out once it is unloaded. It may be
        // used up to runDeferred() and not after, which is why the timer is checked before that
        // call.
        readout::Show1 *show1 = strip.show1();
        strip.running.toolkit.chooseMenuItem = [](const test::FakeToolkit::MenuCall &) { return chooseItem(5); };
        show1->Text1.mouseUp(toolkit::MouseButton::Right, true);
        // Unloaded, but not destroyed under its own release handler: that waits for the event loop.
        EXPECT_EQ(strip.show1(), nullptr);
        EXPECT_FALSE(strip.form()->visible());
        EXPECT_FALSE(show1->Timer1.ticking());
        strip.running.toolkit.runDeferred();
        EXPECT_EQ(strip.form(), nullptr);
        EXPECT_TRUE(strip.running.user.trayIconShown());
        EXPECT_EQ(strip.running.toolkit.exitStatus, -1);

        // A strip loaded after such a close starts as from any other, at the place computed for
        // the screen.
        strip.running.program->showReadout();
        ASSERT_NE(strip.show1(), nullptr);
        EXPECT_EQ(strip.place(), computed);
    }
}
