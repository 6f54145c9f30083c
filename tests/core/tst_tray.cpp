// The start-up window on the fakes: the tray icon, its callback and the tray menu.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "about/about_orvik.h"
#include "readout/show1.h"
#include "setup/main_window.h"
#include "shell/program.h"
#include "shell/tray.h"
#include "support/running_program.h"
#include "toolkit/toolkit.h"

using namespace vantrel;

namespace
{
    // Each test gets its own running program on the fakes, so counts, boxes and menus start
    // afresh. A test sends a notification through the fake user side and reads what came of it
    // from the fake toolkit and the program.
    class Tray : public testing::Test
    {
    protected:
        // Pops up the tray menu as a right-click does and chooses the item with this caption.
        void choose(const std::string &caption)
        {
            // The caption is captured by value and looked up when the menu pops up. The answer is
            // the index among all entries, separators included, so "About" gives 3. A caption that
            // is not in the menu chooses nothing.
            running.toolkit.chooseMenuItem = [caption](const test::FakeToolkit::MenuCall &menu) -> std::optional<int> {
                for (std::size_t i = 0; i < menu.items.size(); ++i)
                {
                    if (menu.items[i] == caption)
                        return static_cast<int>(i);
                }
                return std::nullopt;
            };
            // The chooser is in place only during this notification, so a menu popped up later by
            // the test meets no left-over choice. The deferred work is run last, because a command
            // may finish its work there; the caller can then check the windows at once.
            running.user.sendTrayNotification(winapi::WM_RBUTTONUP);
            running.toolkit.chooseMenuItem = nullptr;
            running.toolkit.runDeferred();
        }

        // Pixels taller than wide, so that the callback's code is decoded with the factor across.
        test::RunningProgram running {test::rootDrive(), 1024, 768, 15, 12};
    };

    TEST_F(Tray, LoadDocksTheIcon)
    {
        EXPECT_EQ(running.user.trayAdds, 1);
        EXPECT_TRUE(running.user.trayIconShown());
        EXPECT_EQ(running.user.trayTip(), "Orvik Vantrel");
        // The flags 1, 2 and 4 for message, icon and tip add up to 7, so all three of those fields
        // count. The callback message 512 is 0x200, the same number as a mouse move.
        const winapi::NOTIFYICONDATA &record = running.user.trayRecord();
        EXPECT_EQ(record.cbSize, sizeof(winapi::NOTIFYICONDATA));
        EXPECT_EQ(record.uID, 1U);
        EXPECT_EQ(record.uFlags, 7U);
        EXPECT_EQ(record.uCallbackMessage, 512U);
        EXPECT_EQ(record.hWnd, running.program->tray().pichook.handle());
        EXPECT_EQ(record.hIcon, running.program->tray().form().iconHandle());
        // The tip is the text, its NUL, then blanks to the end of the field.
        EXPECT_EQ(std::string(record.szTip, 14), std::string("Orvik Vantrel\0", 14));
        // The caption has 13 characters and its NUL is the 14th, so the blanks start at offset 14.
        // Both strings are built with an explicit length, as a plain C string would end at the NUL
        // and leave the rest unchecked.
        EXPECT_EQ(std::string(record.szTip + 14, winapi::TipLength - 14), std::string(winapi::TipLength - 14, ' '));
        // The icon belongs to a form that stays hidden, while the main window and the readout are
        // up from the start.
        EXPECT_FALSE(running.program->tray().form().visible());
        EXPECT_TRUE(running.toolkit.form("Main")->visible());
        EXPECT_NE(running.program->show1(), nullptr);
    }

    TEST_F(Tray, DoubleClickShowsTheLineOnce)
    {
        // These are the four notifications of one real double-click. Only the third may open the
        // box; reacting to the button going down or up as well would give more than one.
        for (const int code :
                {winapi::WM_LBUTTONDOWN, winapi::WM_LBUTTONUP, winapi::WM_LBUTTONDBLCLK, winapi::WM_LBUTTONUP})
            running.user.sendTrayNotification(code);
        ASSERT_EQ(running.toolkit.messageBoxes.size(), 1U);
        const test::FakeToolkit::MessageBoxCall &box = running.toolkit.messageBoxes.front();
        // Before the first measurement the line is still the design caption.
        EXPECT_EQ(box.text, "Vantrel - Setup");
        EXPECT_EQ(box.title, "Vantrel");
        EXPECT_EQ(box.style, toolkit::MB_OK);

        // The box shows the line; a drive root needs no direction isolate.
        running.advance(1010);
        // A second double-click opens another box with the line as it stands now, so the text is
        // taken at the click and not kept from the first box.
        running.user.sendTrayNotification(winapi::WM_LBUTTONDBLCLK);
        EXPECT_EQ(running.toolkit.messageBoxes.back().text, "Free on Fixed C:\\ = 97.66 MB");
    }

    TEST_F(Tray, CallbacksDuringABoxAreDropped)
    {
        running.toolkit.onMessageBox = [this](const test::FakeToolkit::MessageBoxCall &) {
            running.toolkit.onMessageBox = nullptr;
            running.user.sendTrayNotification(winapi::WM_LBUTTONDBLCLK);
            running.user.sendTrayNotification(winapi::WM_RBUTTONUP);
        };
        // Index 4 is "Quit". If the right-click got through while the box is open, the program
        // would end, and the exit status would no longer be -1.
        running.toolkit.chooseMenuItem = [](const test::FakeToolkit::MenuCall &) { return 4; };
        running.user.sendTrayNotification(winapi::WM_LBUTTONDBLCLK);
        EXPECT_EQ(running.toolkit.messageBoxes.size(), 1U);
        EXPECT_TRUE(running.toolkit.menus.empty());
        EXPECT_EQ(running.toolkit.exitStatus, -1);
        // Nothing happens later for the dropped callbacks either.
        running.advance(50);
        EXPECT_EQ(running.toolkit.messageBoxes.size(), 1U);
        EXPECT_TRUE(running.toolkit.menus.empty());
    }

    TEST_F(Tray, RightClickPopsTheMenu)
    {
        running.user.sendTrayNotification(winapi::WM_RBUTTONUP);
        // The size is asserted before front() is used, since front() on an empty vector is
        // undefined.
        ASSERT_EQ(running.toolkit.menus.size(), 1U);
        const test::FakeToolkit::MenuCall &menu = running.toolkit.menus.front();
        EXPECT_EQ(menu.caption, "PopupMenu");
        EXPECT_FALSE(menu.defaultItem.has_value());
        // The order matters beyond this test: other tests choose by index, 2 for the separator and
        // 4 for "Quit".
        EXPECT_EQ(menu.items, (std::vector<std::string> {"Show Free Space!", "Control Panel", "-", "About", "Quit"}));
    }

    // Adds the notification code as a parameter to the tray fixture, so each code runs against a
    // fresh program.
    class OtherCodes : public Tray, public testing::WithParamInterface<int>
    { };

    TEST_P(OtherCodes, DoNothing)
    {
        // The codes are sent singly. A left button down or up, which is also part of a
        // double-click, must do nothing by itself.
        running.user.sendTrayNotification(GetParam());
        EXPECT_TRUE(running.toolkit.messageBoxes.empty());
        EXPECT_TRUE(running.toolkit.menus.empty());
    }

    // Mouse move, left down and up, right down, right double-click, middle down and double-click.
    INSTANTIATE_TEST_SUITE_P(Codes, OtherCodes,
            testing::Values(0x200, winapi::WM_LBUTTONDOWN, winapi::WM_LBUTTONUP, winapi::WM_RBUTTONDOWN,
                    winapi::WM_RBUTTONDBLCLK, 0x207, 0x209));

    TEST_F(Tray, MenuCommandsShowEachWindowOnce)
    {
        test::FakeForm &main = *running.toolkit.form("Main");
        // The main window is visible after the start, so it is hidden first; otherwise the first
        // choice would prove nothing. The second choice shows that the command does not toggle the
        // window.
        main.hide();
        choose("Control Panel");
        EXPECT_TRUE(main.visible());
        choose("Control Panel");
        EXPECT_TRUE(main.visible());

        // The pointer is compared to tell an existing strip from a new one: choosing the command
        // while the strip is open must leave the same object in place.
        readout::Show1 *strip = running.program->show1();
        choose("Show Free Space!");
        EXPECT_EQ(running.program->show1(), strip);
        running.program->closeReadout();
        // The deferred work is run before the pointer is checked, so that a closing put off until
        // then is complete. The next choice must then create a new strip.
        running.toolkit.runDeferred();
        EXPECT_EQ(running.program->show1(), nullptr);
        choose("Show Free Space!");
        EXPECT_NE(running.program->show1(), nullptr);

        choose("About");
        about::AboutOrvik *about = running.program->aboutOrvik();
        ASSERT_NE(about, nullptr);
        // With the window already open, the second choice must keep the same object. The exit
        // status of -1 afterwards shows that none of these commands ended the program.
        choose("About");
        EXPECT_EQ(running.program->aboutOrvik(), about);
        EXPECT_EQ(running.toolkit.exitStatus, -1);
    }

    TEST_F(Tray, SeparatorDoesNothing)
    {
        // Index 2 is the "-" entry. Choosing it must not fall through to a neighbouring command,
        // so neither the program's end nor the about window may follow.
        running.toolkit.chooseMenuItem = [](const test::FakeToolkit::MenuCall &) { return 2; };
        running.user.sendTrayNotification(winapi::WM_RBUTTONUP);
        EXPECT_EQ(running.toolkit.exitStatus, -1);
        EXPECT_EQ(running.program->aboutOrvik(), nullptr);
    }

    TEST_F(Tray, QuitRemovesTheIconThenEnds)
    {
        // The flag is set inside the quit callback, so it records the order and not just the final
        // state. It starts false, so the test also fails if the callback is never called.
        bool iconGoneAtExit = false;
        running.toolkit.onQuit = [this, &iconGoneAtExit](int) { iconGoneAtExit = !running.user.trayIconShown(); };
        choose("Quit");
        EXPECT_TRUE(iconGoneAtExit);
        EXPECT_EQ(running.toolkit.exitStatus, 0);
        EXPECT_FALSE(running.user.trayIconShown());
        EXPECT_EQ(running.user.trayDeletes, 1);
        // The removal names the icon that was added.
        EXPECT_EQ(running.user.trayRecord().hWnd, running.program->tray().pichook.handle());
        EXPECT_TRUE(running.program->ended());
        // Ending twice removes nothing more.
        running.program->end();
        // The count stays at 1 because an ended program must not delete its icon again.
        EXPECT_EQ(running.user.trayDeletes, 1);
    }
}
