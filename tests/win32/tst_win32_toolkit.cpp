// The Windows toolkit against the real windows and controls of user32 and comctl32 (run under
// Wine here): what a toolkit must do the same way as the Qt one, and the program's resources.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/timer.h"
#include "win32/resource_ids.h"
#include "win32/wide_text.h"
#include "win32/win32_controls.h"
#include "win32/win32_toolkit.h"
#include "winapi/records.h"

// Last: its macros would rewrite the names of our records and constants; below, MB_OK, IDOK
// and the others are the platform's own (of the same values as the toolkit's).
#include "win32/windows_headers.h"

using namespace vantrel;

namespace
{
    // Bit 29 of a key message's lParam, the context code, is set while Alt is held down.
    constexpr LPARAM AltContext = LPARAM {1} << 29;

    // Packs client coordinates as mouse messages carry them: x in the low word, y in the high
    // word.
    LPARAM at(int x, int y)
    {
        return MAKELPARAM(x, y);
    }

    // Handles what is waiting in the thread's queue (messages posted, not sent).
    void pump()
    {
        MSG message {};
        // PeekMessage does not wait on an empty queue, so the loop ends once nothing is left;
        // messages that a handler posts meanwhile are handled too.
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0)
            ::DispatchMessageA(&message);
    }

    HWND windowOf(const toolkit::Form &form)
    {
        return win32::fromInteger<HWND>(form.handle());
    }

    // Takes the first direct child of the class in stacking order, so a test that uses it should
    // have one control of that class on its form.
    HWND childOf(const toolkit::Form &form, const char *windowClass)
    {
        return ::FindWindowExA(windowOf(form), nullptr, windowClass, nullptr);
    }

    // The mouse events one lightweight control got, in order.
    struct Recorder
    {
        std::vector<std::string> events;

        // The handlers keep a pointer to this recorder and a copy of the name, so the recorder
        // must outlive the last event of the control. Buttons are noted by their toolkit values:
        // the tests below expect 1 for left, 2 for right and 4 for middle.
        void listen(toolkit::PointerControl &control, const std::string &name)
        {
            control.onMouseDown = [this, name](toolkit::MouseButton button) {
                events.push_back(name + " down " + std::to_string(static_cast<int>(button)));
            };
            control.onMouseMove = [this, name] { events.push_back(name + " move"); };
            control.onMouseUp = [this, name](toolkit::MouseButton button) {
                events.push_back(name + " up " + std::to_string(static_cast<int>(button)));
            };
            control.onClick = [this, name] { events.push_back(name + " click"); };
            control.onDblClick = [this, name] { events.push_back(name + " dblclick"); };
        }

        std::vector<std::string> take()
        {
            // Leaves the list empty, so that each check sees only what came after the one before.
            return std::exchange(events, {});
        }
    };

    using Events = std::vector<std::string>;

    class WindowsToolkit : public testing::Test
    {
    protected:
        std::unique_ptr<toolkit::Form> form(
                toolkit::FormStyle style, toolkit::TwipsRect design, toolkit::FormEvents events = {})
        {
            return toolkit.createForm(
                    {.name = "Test", .style = style, .caption = "Test", .design = design}, std::move(events));
        }

        // A rectangle in twips that is these pixels on the screen.
        toolkit::TwipsRect twips(int x, int y, int width, int height) const
        {
            // At 15 twips a pixel a width of 257 becomes 3855. The factors come from the screen,
            // so the pixel sizes the tests expect hold at other resolutions as well.
            const toolkit::ScreenMetrics screen = toolkit.screen();
            return {x * screen.twipsPerPixelX, y * screen.twipsPerPixelY, width * screen.twipsPerPixelX,
                    height * screen.twipsPerPixelY};
        }

        // As the program has it under Wine.
        win32::Win32Toolkit toolkit {::GetModuleHandleA(nullptr), win32::BorderlessActivation::Never};
    };

    TEST_F(WindowsToolkit, FormsHaveTheFramesOfTheirStyles)
    {
        const auto main = form(toolkit::FormStyle::FixedToolWindow, twips(143, 130, 257, 163));
        const toolkit::PixelRect client = main->geometry();
        const toolkit::PixelRect outer = main->frameGeometry();
        EXPECT_EQ(client.width, 257);
        EXPECT_EQ(client.height, 163);
        EXPECT_GT(outer.width, client.width);
        EXPECT_GT(outer.height - client.height, outer.width - client.width);   // the title bar
        EXPECT_EQ(outer.x, 143);
        EXPECT_EQ(outer.y, 130);
        const auto toolStyle = static_cast<DWORD>(::GetWindowLongPtrA(windowOf(*main), GWL_STYLE));
        const auto toolExtended = static_cast<DWORD>(::GetWindowLongPtrA(windowOf(*main), GWL_EXSTYLE));
        EXPECT_EQ(toolStyle & (WS_CAPTION | WS_SYSMENU), DWORD {WS_CAPTION | WS_SYSMENU});
        EXPECT_EQ(toolStyle & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0U);
        EXPECT_NE(toolExtended & WS_EX_TOOLWINDOW, 0U);   // no taskbar button

        const auto strip = form(toolkit::FormStyle::Borderless, twips(127, 101, 241, 17));
        EXPECT_EQ(strip->geometry(), (toolkit::PixelRect {127, 101, 241, 17}));
        EXPECT_EQ(strip->frameGeometry(), strip->geometry());
        const auto stripExtended = static_cast<DWORD>(::GetWindowLongPtrA(windowOf(*strip), GWL_EXSTYLE));
        EXPECT_EQ(stripExtended & (WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW),
                DWORD {WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW});
        // A click on the strip leaves the active window as it is; one on a tool window activates it.
        EXPECT_EQ(::SendMessageA(windowOf(*strip), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
                MA_NOACTIVATE);
        EXPECT_EQ(::SendMessageA(windowOf(*main), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
                MA_ACTIVATE);

        main->setCaption("Free on Fixed C:\\ = 1. MB & more");
        char title[64] = {};
        ::GetWindowTextA(windowOf(*main), title, sizeof(title));
        EXPECT_STREQ(title, "Free on Fixed C:\\ = 1. MB & more");
        // The caption is UTF-8, whatever the ANSI code page: a separator that has no ANSI form.
        main->setCaption("Free on Fixed C:\\ = 1\u202f024  KB");
        wchar_t wideTitle[64] = {};
        ::GetWindowTextW(windowOf(*main), wideTitle, 64);
        EXPECT_STREQ(wideTitle, L"Free on Fixed C:\\ = 1\u202f024  KB");
    }

    // With Windows' way a click activates the strip, so that its keys reach it.
    TEST(StripOnWindows, IsActivatedByAClick)
    {
        win32::Win32Toolkit onWindows {::GetModuleHandleA(nullptr), win32::BorderlessActivation::OnClick};
        const auto strip = onWindows.createForm(
                {.name = "Show1", .style = toolkit::FormStyle::Borderless, .design = {0, 0, 3615, 255}}, {});
        const auto extended = static_cast<DWORD>(::GetWindowLongPtrA(windowOf(*strip), GWL_EXSTYLE));
        EXPECT_EQ(extended & (WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW),
                DWORD {WS_EX_TOPMOST | WS_EX_TOOLWINDOW});
        EXPECT_EQ(::SendMessageA(windowOf(*strip), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
                MA_ACTIVATE);
    }

    // Windows' way everywhere but under Wine, where a test may still ask for it.
    TEST(StripOnWindows, IsTheWayOfTheSystemUnlessATestAsks)
    {
        HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
        const bool wine = (ntdll != nullptr) && (::GetProcAddress(ntdll, "wine_get_version") != nullptr);
        const win32::BorderlessActivation own =
                wine ? win32::BorderlessActivation::Never : win32::BorderlessActivation::OnClick;
        const struct
        {
            const char *setting;
            win32::BorderlessActivation expected;
        } cases[] = {
                {"VANTREL_STRIP_ACTIVATES=", own},
                {"VANTREL_STRIP_ACTIVATES=1", win32::BorderlessActivation::OnClick},
                {"VANTREL_STRIP_ACTIVATES=0", own},
        };
        for (const auto &entry : cases)
        {
            ::_putenv(entry.setting);
            EXPECT_EQ(win32::borderlessActivationHere(), entry.expected) << entry.setting;
        }
        ::_putenv("VANTREL_STRIP_ACTIVATES=");
    }

    // Runs its test once for each mouse message listed below, with the message number as the
    // parameter.
    class TrayCallback : public WindowsToolkit, public testing::WithParamInterface<std::int32_t>
    { };

    // The tray sends the callback message with the mouse message in lParam.
    TEST_P(TrayCallback, ReachesThePictureBoxAsTwips)
    {
        // The form stays hidden, yet the picture box on it needs a real window, because the tray
        // addresses its messages to a window handle.
        const auto tray = form(toolkit::FormStyle::Hidden, twips(185, 227, 180, 89));
        toolkit::PictureBox pichook;
        std::vector<double> moves;
        pichook.onMouseMove = [&moves](double x) { moves.push_back(x); };
        tray->addPictureBox(pichook, {.name = "pichook", .rect = twips(64, 24, 57, 37)});
        const auto window = win32::fromInteger<HWND>(pichook.handle());
        ASSERT_NE(::IsWindow(window), FALSE);
        EXPECT_EQ(::IsWindowVisible(window), FALSE);

        ::SendMessageA(window, WM_MOUSEMOVE, 1, GetParam());
        ASSERT_EQ(moves.size(), 1U);
        // The handler receives lParam as if it were an x position in pixels and had been turned
        // into twips. WM_LBUTTONDOWN, which is 513, arrives as 7695 at 15 twips a pixel, and a
        // handler divides by the same factor to get the message back.
        EXPECT_EQ(moves.front(), static_cast<double>(GetParam()) * toolkit.screen().twipsPerPixelX);
    }

    INSTANTIATE_TEST_SUITE_P(MouseMessages, TrayCallback,
            testing::Values(WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                    WM_RBUTTONDBLCLK, WM_MBUTTONUP));

    // Drives one list from both sides: through the toolkit object, which must update the control
    // without causing a second event, and through the notifications a control sends to its parent
    // window.
    TEST_F(WindowsToolkit, ListsReportOnlyTheUsersChoice)
    {
        const auto main = form(toolkit::FormStyle::FixedToolWindow, twips(0, 0, 257, 163));
        toolkit::ComboBox units;
        int selections = 0;
        int dropDowns = 0;
        units.onClick = [&selections] { ++selections; };
        units.onDropDown = [&dropDowns] { ++dropDowns; };
        main->addComboBox(units, {.name = "Combo1", .rect = twips(136, 8, 113, 22), .tabIndex = 5});
        HWND list = childOf(*main, WC_COMBOBOXA);
        ASSERT_NE(list, nullptr);
        EXPECT_NE(::GetWindowLongPtrA(list, GWL_STYLE) & CBS_DROPDOWNLIST, 0);

        for (const char *unit : {"MegaBytes", "KiloBytes", "Bytes"})
            units.addItem(unit);
        EXPECT_EQ(::SendMessageA(list, CB_GETCOUNT, 0, 0), 3);
        // A selection by the program runs the selection handling once: the list does not echo it.
        units.setText("KiloBytes");
        // The entries keep the order in which they were added, so KiloBytes has index 1.
        EXPECT_EQ(::SendMessageA(list, CB_GETCURSEL, 0, 0), 1);
        // An echo could also arrive as a posted message, so the queue is emptied before the
        // selections are counted.
        pump();
        EXPECT_EQ(selections, 1);

        // The user's choice comes as CBN_SELCHANGE.
        ::SendMessageA(list, CB_SETCURSEL, 2, 0);
        ::SendMessageA(windowOf(*main), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        // CB_SETCURSEL sends no notification of its own, so this second selection comes from the
        // WM_COMMAND alone. The object then has to read the new index from the control: 2, which
        // is Bytes.
        EXPECT_EQ(selections, 2);
        EXPECT_EQ(units.text(), "Bytes");
        ::SendMessageA(windowOf(*main), WM_COMMAND, MAKEWPARAM(0, CBN_DROPDOWN), reinterpret_cast<LPARAM>(list));
        EXPECT_EQ(dropDowns, 1);

        // New entries replace the old ones, an entry with an ampersand as it is.
        units.setItems({"c: [Tom & Jerry]", "d:"}, 0);
        char entry[32] = {};
        ::SendMessageA(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
        EXPECT_STREQ(entry, "c: [Tom & Jerry]");
        EXPECT_EQ(::SendMessageA(list, CB_GETCURSEL, 0, 0), 0);
        // Unlike setText, replacing the entries and choosing index 0 with them does not count as a
        // selection, so the number stays at 2.
        EXPECT_EQ(selections, 2);
    }

    // The four constructor arguments 0, 15, 1 and 5 have to reach the control as the ends of its
    // range, its line size and its page size.
    TEST_F(WindowsToolkit, SliderIsTheTrackbarOfItsRange)
    {
        const auto main = form(toolkit::FormStyle::FixedToolWindow, twips(0, 0, 257, 163));
        toolkit::Slider slider {0, 15, 1, 5};
        std::vector<int> changes;
        // Keeps the value seen at each change, so that a change reported twice or with the old
        // value shows up in the list.
        slider.onChange = [&] { changes.push_back(slider.value()); };
        main->addSlider(slider, {.name = "Slider1", .rect = twips(136, 56, 113, 17), .tabIndex = 9});
        HWND trackbar = childOf(*main, TRACKBAR_CLASSA);
        ASSERT_NE(trackbar, nullptr);
        EXPECT_EQ(::SendMessageA(trackbar, TBM_GETRANGEMIN, 0, 0), 0);
        EXPECT_EQ(::SendMessageA(trackbar, TBM_GETRANGEMAX, 0, 0), 15);
        EXPECT_EQ(::SendMessageA(trackbar, TBM_GETLINESIZE, 0, 0), 1);
        EXPECT_EQ(::SendMessageA(trackbar, TBM_GETPAGESIZE, 0, 0), 5);

        ::SendMessageA(trackbar, TBM_SETPOS, TRUE, 4);
        ::SendMessageA(windowOf(*main), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 4), reinterpret_cast<LPARAM>(trackbar));
        // TBM_SETPOS does not notify the parent, so the WM_HSCROLL stands for the user's drag. The
        // handler must already see the new value, 4, when it runs.
        EXPECT_EQ(changes, std::vector<int> {4});
        // A change by the program moves the thumb and is reported once, with no echo from the
        // trackbar.
        slider.setValue(15);
        EXPECT_EQ(::SendMessageA(trackbar, TBM_GETPOS, 0, 0), 15);
        EXPECT_EQ(changes, (std::vector<int> {4, 15}));
    }

    // A label over a picture, a rule across both, and the window's own background below.
    class Pointer : public WindowsToolkit
    {
    protected:
        void SetUp() override
        {
            toolkit::FormEvents events;
            // The window's own handler records into the same list, so the order between the window
            // and its controls can be checked.
            events.onMouseMove = [this] { recorder.events.emplace_back("window move"); };
            window = form(toolkit::FormStyle::FixedToolWindow, twips(0, 0, 200, 100), std::move(events));
            recorder.listen(picture, "picture");
            recorder.listen(label, "label");
            // The order of adding is the stacking order. The label comes after the picture and so
            // lies on top where they overlap, in rows 0 to 19; rows 20 to 39 belong to the picture
            // alone.
            window->addPicture(picture, {.name = "Image1", .rect = twips(0, 0, 200, 40)});
            window->addLabel(label, {.name = "Label1", .rect = twips(0, 0, 200, 20)});
            window->addRule({.name = "Line1", .rect = twips(0, 30, 200, 0)});
        }

        // The messages go to the form's window, which finds the control from the coordinates, as
        // labels and pictures are not windows here. SendMessage returns after the handling, so the
        // events are recorded by then.
        void send(UINT message, int x, int y)
        {
            ::SendMessageA(windowOf(*window), message, 0, at(x, y));
        }

        std::unique_ptr<toolkit::Form> window;
        toolkit::Picture picture;
        toolkit::Label label;
        Recorder recorder;
    };

    // The three points lie on the label, on the picture below it, and on the bare window. The rule
    // at row 30 has no events and must not hide the picture from the pointer.
    TEST_F(Pointer, EventsGoToTheTopMostControlUnderThePointer)
    {
        send(WM_MOUSEMOVE, 10, 10);
        send(WM_MOUSEMOVE, 10, 30);   // on the rule, over the picture
        send(WM_MOUSEMOVE, 10, 60);
        EXPECT_EQ(recorder.take(), (Events {"label move", "picture move", "window move"}));

        // A hidden control no longer takes the pointer, so the point that was the label's now
        // reaches the picture.
        label.setVisible(false);
        send(WM_LBUTTONDOWN, 10, 10);
        send(WM_LBUTTONUP, 10, 10);
        EXPECT_EQ(recorder.take(), (Events {"picture down 1", "picture up 1", "picture click"}));
    }

    // A control's place holds its last column and row, not the ones after them.
    TEST_F(Pointer, APlaceEndsAtItsRightAndBottomEdges)
    {
        send(WM_MOUSEMOVE, 199, 19);   // the label's last pixel
        send(WM_MOUSEMOVE, 200, 10);   // right of the label and the picture
        send(WM_MOUSEMOVE, 10, 20);    // below the label, on the picture
        send(WM_MOUSEMOVE, 199, 39);   // the picture's last pixel
        send(WM_MOUSEMOVE, 10, 40);    // below the picture
        EXPECT_EQ(
                recorder.take(), (Events {"label move", "window move", "picture move", "picture move", "window move"}));
    }

    TEST_F(Pointer, ThePressedControlKeepsTheMouseUntilTheRelease)
    {
        send(WM_RBUTTONDOWN, 10, 10);
        // Row 60 is bare window, but the label was pressed and has not been released, so both this
        // move and the release go to it.
        send(WM_MOUSEMOVE, 10, 60);
        send(WM_RBUTTONUP, 10, 60);
        send(WM_LBUTTONDOWN, 10, 10);
        send(WM_LBUTTONUP, 10, 90);   // released outside: no click
        send(WM_LBUTTONUP, 10, 10);   // no press before it: nothing
        // The last release adds nothing, because the one before it had already ended the press.
        // Without that rule the list would end with another release and a click.
        EXPECT_EQ(recorder.take(), (Events {"label down 2", "label move", "label up 2", "label down 1", "label up 1"}));
    }

    // Windows sends WM_LBUTTONDBLCLK in place of the second press. The expected list therefore has
    // a double click where a second press would be, and the release after it still makes a click.
    TEST_F(Pointer, TheDoubleClickIsTheLeftButtons)
    {
        send(WM_LBUTTONDOWN, 10, 10);
        send(WM_LBUTTONUP, 10, 10);
        send(WM_LBUTTONDBLCLK, 10, 10);
        send(WM_LBUTTONUP, 10, 10);
        EXPECT_EQ(recorder.take(),
                (Events {"label down 1", "label up 1", "label click", "label dblclick", "label up 1", "label click"}));
        // With another button the second press is only a press.
        send(WM_RBUTTONDBLCLK, 10, 10);
        send(WM_RBUTTONUP, 10, 10);
        // Row 35 is below the label, so the middle button's events go to the picture.
        send(WM_MBUTTONDBLCLK, 10, 35);
        send(WM_MBUTTONUP, 10, 35);
        // Both releases are over the control that was pressed and still make no click, unlike
        // those of the left button.
        EXPECT_EQ(recorder.take(), (Events {"label down 2", "label up 2", "picture down 4", "picture up 4"}));
    }

    // Other programs (screen readers, tests) read a label's text from a window of its own at
    // the label's place, which lets the mouse through to the form and lies below the form's
    // other child windows.
    TEST_F(Pointer, TheLabelsTextIsReadFromItsOwnWindow)
    {
        toolkit::Button button;
        window->addButton(button, {.name = "Command1", .rect = twips(150, 0, 50, 20), .tabIndex = 0});
        label.setCaption("Free on Fixed C:\\ = 1\u202f024  KB & more\nsecond");
        HWND text = childOf(*window, "Static");
        ASSERT_NE(text, nullptr);
        wchar_t read[64] = {};
        ::GetWindowTextW(text, read, 64);
        EXPECT_STREQ(read, L"Free on Fixed C:\\ = 1\u202f024  KB & more\r\nsecond");
        RECT place {};
        ::GetWindowRect(text, &place);
        ::MapWindowPoints(HWND_DESKTOP, windowOf(*window), reinterpret_cast<POINT *>(&place), 2);
        EXPECT_EQ(place.left, 0);
        EXPECT_EQ(place.top, 0);
        EXPECT_EQ(place.right, 200);
        EXPECT_EQ(place.bottom, 20);
        EXPECT_EQ(::SendMessageW(text, WM_NCHITTEST, 0, at(10, 10)), HTTRANSPARENT);
        EXPECT_EQ(::GetWindow(text, GW_HWNDNEXT), nullptr);   // the bottom of the child windows

        const auto shown = [text] { return (::GetWindowLongPtrW(text, GWL_STYLE) & WS_VISIBLE) != 0; };
        EXPECT_TRUE(shown());
        label.setVisible(false);
        EXPECT_FALSE(shown());
        label.setVisible(true);
        EXPECT_TRUE(shown());
    }

    // A widened strip: what fills the window's width follows it, what does not keeps its place.
    TEST_F(WindowsToolkit, ControlsThatFillTheWidthFollowTheWindow)
    {
        const auto strip = form(toolkit::FormStyle::Borderless, twips(0, 0, 241, 17));
        toolkit::Picture bar;
        toolkit::Label line;
        toolkit::Label fixed;
        strip->addPicture(bar,
                {.name = "Image1",
                        .rect = twips(0, 0, 241, 17),
                        .picture = toolkit::PictureId::WhiteBar,
                        .stretch = true,
                        .fillsWidth = true});
        strip->addLabel(line,
                {.name = "Text1",
                        .rect = twips(0, 0, 241, 13),
                        .alignment = toolkit::Alignment::Centre,
                        .fillsWidth = true});
        strip->addLabel(fixed, {.name = "Label2", .rect = twips(10, 0, 50, 13)});
        line.setCaption("wide");
        fixed.setCaption("fixed");
        strip->show();
        ::SetWindowPos(windowOf(*strip), nullptr, 0, 0, 400, 17, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

        const auto widthOf = [&strip](const wchar_t *text) {
            RECT place {};
            ::GetWindowRect(::FindWindowExW(windowOf(*strip), nullptr, L"Static", text), &place);
            return place.right - place.left;
        };
        EXPECT_EQ(widthOf(L"wide"), 400);
        EXPECT_EQ(widthOf(L"fixed"), 50);
        // The bar is drawn to the new right edge: its white body past the old one, its dark end
        // at the new one (below the labels, where the window draws itself).
        ::RedrawWindow(windowOf(*strip), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = ::GetDC(windowOf(*strip));
        const COLORREF body = ::GetPixel(dc, 300, 14);
        const COLORREF end = ::GetPixel(dc, 399, 14);
        ::ReleaseDC(windowOf(*strip), dc);
        EXPECT_EQ(body, RGB(255, 255, 255));
        EXPECT_LT(GetRValue(end), 64);
        // The label's window draws the bar below it across its new width too.
        HWND lineWindow = ::FindWindowExW(windowOf(*strip), nullptr, L"Static", L"wide");
        dc = ::GetDC(lineWindow);
        const COLORREF behindTheLabel = ::GetPixel(dc, 300, 2);
        ::ReleaseDC(lineWindow, dc);
        EXPECT_EQ(behindTheLabel, RGB(255, 255, 255));
    }

    // The default item is the menu's bold one, as other programs read it from the open menu.
    TEST_F(WindowsToolkit, PopUpMenusMarkTheirDefaultItem)
    {
        std::wstring defaultItem;
        toolkit::Timer watch {toolkit.timers(), [&] {
                                  HWND shown = ::FindWindowW(L"#32768", nullptr);
                                  if ((shown == nullptr) || (::IsWindowVisible(shown) == FALSE))
                                      return;
                                  auto *menu = win32::fromInteger<HMENU>(::SendMessageW(shown, MN_GETHMENU, 0, 0));
                                  const UINT position = ::GetMenuDefaultItem(menu, TRUE, 0);
                                  wchar_t text[32] = {};
                                  ::GetMenuStringW(menu, position, text, 32, MF_BYPOSITION);
                                  defaultItem = text;
                                  ::EndMenu();
                              }};
        watch.setInterval(20);
        const std::optional<int> chosen = toolkit.popupMenu(
                {"", {"MegaBytes", "KiloBytes", "Bytes", "-", "Control Panel", "Close", "-", "About"}}, 5,
                std::nullopt);
        watch.setEnabled(false);
        EXPECT_EQ(defaultItem, L"Close");
        EXPECT_FALSE(chosen);
    }

    TEST_F(WindowsToolkit, AltF4ReachesTheKeyHandlerOfTheStrip)
    {
        std::vector<std::pair<int, int>> keys;
        int closeRequests = 0;
        toolkit::FormEvents events;
        events.onKeyUp = [&keys](int keyCode, int shift) { keys.emplace_back(keyCode, shift); };
        events.onCloseRequest = [&closeRequests] { ++closeRequests; };
        const auto strip = form(toolkit::FormStyle::Borderless, twips(0, 0, 241, 17), std::move(events));

        ::SendMessageA(windowOf(*strip), WM_SYSKEYDOWN, VK_F4, AltContext);
        ::SendMessageA(windowOf(*strip), WM_SYSKEYUP, VK_F4, AltContext | (LPARAM {3} << 30));
        ::SendMessageA(windowOf(*strip), WM_KEYUP, VK_F4, LPARAM {3} << 30);
        // 115 is VK_F4. The first release carries the Alt context bit and gives a shift value of
        // 4; the second is a plain WM_KEYUP and gives 0. The value 3 shifted by 30 sets the two
        // top bits, which mark a key that was down and is now released.
        EXPECT_EQ(keys, (std::vector<std::pair<int, int>> {{115, 4}, {115, 0}}));
        // With a key handler, the borderless form gets Alt+F4 as a key and not as a request to
        // close.
        EXPECT_EQ(closeRequests, 0);

        // The close of a title bar (or Alt+F4 on a window without a key handler) is a request:
        // the window stays unless the handler hides or unloads it.
        int toolCloseRequests = 0;
        toolkit::FormEvents toolEvents;
        toolEvents.onCloseRequest = [&toolCloseRequests] { ++toolCloseRequests; };
        const auto about = form(toolkit::FormStyle::FixedToolWindow, twips(0, 0, 204, 289), std::move(toolEvents));
        ::SendMessageA(windowOf(*about), WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(toolCloseRequests, 1);
        // The handler only counts, so the window must still exist after the request.
        EXPECT_NE(::IsWindow(windowOf(*about)), FALSE);
    }

    TEST_F(WindowsToolkit, EnterAndSpaceClickTheFocusedButtonAndTabMovesOn)
    {
        std::vector<std::pair<int, int>> keys;
        int closeRequests = 0;
        toolkit::FormEvents events;
        events.onKeyUp = [&keys](int keyCode, int shift) { keys.emplace_back(keyCode, shift); };
        events.onCloseRequest = [&closeRequests] { ++closeRequests; };
        const auto about = form(toolkit::FormStyle::FixedToolWindow, twips(0, 0, 204, 289), std::move(events));
        toolkit::Button ok;
        toolkit::Button report;
        int okClicks = 0;
        int reportClicks = 0;
        ok.setCaption("OK");
        ok.onClick = [&okClicks] { ++okClicks; };
        report.setCaption("Command1");
        report.onClick = [&reportClicks] { ++reportClicks; };
        about->addButton(ok, {.name = "Command2", .rect = twips(144, 264, 49, 17), .tabIndex = 4});
        // Below the client area, where no pointer reaches it.
        about->addButton(report, {.name = "Command1", .rect = twips(0, 336, 33, 17), .tabIndex = 0});
        // The window's activation gives the focus to the first control in the tab order.
        about->bringToFront();
        HWND reportWindow = ::GetFocus();
        ASSERT_NE(reportWindow, nullptr);
        ASSERT_NE(reportWindow, windowOf(*about));
        report.setFocus();
        EXPECT_EQ(::GetFocus(), reportWindow);

        ::SendMessageA(reportWindow, WM_KEYDOWN, VK_RETURN, 1);
        ::SendMessageA(reportWindow, WM_KEYDOWN, VK_SPACE, 1);
        ::SendMessageA(reportWindow, WM_KEYUP, VK_SPACE, LPARAM {3} << 30);
        EXPECT_EQ(reportClicks, 2);
        EXPECT_EQ(okClicks, 0);
        // A key the button has no use for goes on to its window's key handler.
        ::SendMessageA(reportWindow, WM_KEYUP, VK_ESCAPE, LPARAM {3} << 30);
        EXPECT_EQ(keys, (std::vector<std::pair<int, int>> {{27, 0}}));
        // A tool window with a key handler still closes on Alt+F4, through its close request.
        ::SendMessageA(windowOf(*about), WM_SYSKEYDOWN, VK_F4, AltContext);
        pump();
        EXPECT_EQ(closeRequests, 1);

        ::SendMessageA(reportWindow, WM_KEYDOWN, VK_TAB, 1);
        EXPECT_NE(::GetFocus(), reportWindow);
        ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
        EXPECT_EQ(okClicks, 1);
        // A hidden button's window is hidden, and it takes no focus: Tab goes round to the one left.
        HWND okWindow = ::FindWindowExW(windowOf(*about), nullptr, L"Button", L"OK");
        ASSERT_EQ(okWindow, ::GetFocus());
        ok.setVisible(false);
        EXPECT_EQ(::GetWindowLongPtrW(okWindow, GWL_STYLE) & WS_VISIBLE, 0);
        ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        EXPECT_EQ(::GetFocus(), reportWindow);
        ok.setVisible(true);
        EXPECT_NE(::GetWindowLongPtrW(okWindow, GWL_STYLE) & WS_VISIBLE, 0);
    }

    TEST_F(WindowsToolkit, TheNoteIsAReadOnlyBoxWithAScrollBar)
    {
        const auto about = form(toolkit::FormStyle::FixedToolWindow, twips(0, 0, 204, 289));
        toolkit::TextBox note;
        note.setText("You Finally Made It !!!\r\n\r\nfirst\nsecond");
        note.setVisible(false);
        about->addTextBox(note, {.name = "Text1", .rect = twips(8, 96, 185, 81), .tabIndex = 5});
        HWND box = childOf(*about, WC_EDITA);
        ASSERT_NE(box, nullptr);
        const auto style = static_cast<DWORD>(::GetWindowLongPtrA(box, GWL_STYLE));
        EXPECT_EQ(style & (ES_MULTILINE | ES_READONLY | WS_VSCROLL), DWORD {ES_MULTILINE | ES_READONLY | WS_VSCROLL});
        EXPECT_EQ(style & WS_VISIBLE, 0U);
        EXPECT_EQ(::SendMessageA(box, EM_GETLINECOUNT, 0, 0), 4);
        // A text set later ends its lines at lone breaks too (the report's, from the system).
        note.setText("one\ntwo\rthree\n\rfour");
        EXPECT_EQ(::SendMessageA(box, EM_GETLINECOUNT, 0, 0), 4);
        note.setVisible(true);
        EXPECT_NE(::GetWindowLongPtrA(box, GWL_STYLE) & WS_VISIBLE, 0);
    }

    // Runs the body in the message loop and returns once it has ended the loop.
    void runInLoop(win32::Win32Toolkit &toolkit, const std::function<void()> &body)
    {
        // The call is queued before the loop starts and runs inside it. The body, or something it
        // sets going, has to call quit, or run() does not return.
        toolkit.deferToEventLoop(body);
        toolkit.run();
    }

    TEST_F(WindowsToolkit, DeferredCallsWaitForTheOuterLoopPastNestedOnes)
    {
        const auto main = form(toolkit::FormStyle::FixedToolWindow, twips(0, 0, 257, 163));
        toolkit::Button close;
        bool deferredRan = false;
        bool ranInTheBox = false;
        std::string boxText;
        std::string boxTitle;
        int boxTicks = 0;
        // Ticks while the box is open: they look at it and then close it.
        toolkit::Timer watch {toolkit.timers(), [&] {
                                  HWND box = ::FindWindowA("#32770", "Vantrel");
                                  if (box == nullptr)
                                      return;
                                  ++boxTicks;
                                  ranInTheBox = ranInTheBox || deferredRan;
                                  wchar_t text[64] = {};
                                  ::GetDlgItemTextW(box, 0xFFFF, text, 64);
                                  boxText = win32::utf8(text);
                                  ::GetWindowTextW(box, text, 64);
                                  boxTitle = win32::utf8(text);
                                  ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                              }};
        int answer = 0;
        bool ranBeforeTheHandlerEnded = true;
        close.onClick = [&] {
            toolkit.deferToEventLoop([&] {
                deferredRan = true;
                toolkit.quit(0);
            });
            watch.setInterval(20);
            answer = toolkit.messageBox("C:\\ & D:\\ [Tom & Jerry] 1\u202f024", MB_OK, "Vantrel");
            watch.setEnabled(false);
            ranBeforeTheHandlerEnded = deferredRan;
        };
        main->addButton(close, {.name = "Command1", .rect = twips(208, 136, 49, 25), .tabIndex = 4});
        HWND button = childOf(*main, WC_BUTTONA);
        ASSERT_NE(button, nullptr);

        // The click comes through the loop, as a user's would.
        ::PostMessageA(windowOf(*main), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        EXPECT_EQ(toolkit.run(), 0);
        EXPECT_EQ(answer, IDOK);
        EXPECT_GE(boxTicks, 1);
        EXPECT_FALSE(ranInTheBox);
        EXPECT_FALSE(ranBeforeTheHandlerEnded);
        EXPECT_TRUE(deferredRan);
        // Shown as they are: no ampersand is a mnemonic, UTF-8 in any code page.
        EXPECT_EQ(boxText, "C:\\ & D:\\ [Tom & Jerry] 1\u202f024");
        EXPECT_EQ(boxTitle, "Vantrel");
    }

    TEST_F(WindowsToolkit, TimersTickInTheLoopAndStopFromTheirOwnTick)
    {
        int ticks = 0;
        toolkit::Timer timer {toolkit.timers(), [&] {
                                  if (++ticks == 3)
                                  {
                                      // The timer is stopped from within its own tick, and before
                                      // the loop is told to end, so a fourth tick would mean that
                                      // stopping did not take effect.
                                      timer.setEnabled(false);
                                      toolkit.deferToEventLoop([&] { toolkit.quit(0); });
                                  }
                              }};
        // Setting the interval is enough to start the ticks; the timer is not enabled separately.
        runInLoop(toolkit, [&] { timer.setInterval(10); });
        EXPECT_EQ(ticks, 3);
        EXPECT_FALSE(timer.ticking());
    }

    // The group icon's directory, as the resource stores it.
#pragma pack(push, 2)
    struct IconEntry
    {
        // A size of 256 does not fit in a byte and is stored as 0, which the test below turns
        // back.
        BYTE width;
        BYTE height;
        BYTE colours;
        BYTE reserved;
        WORD planes;
        WORD bitsPerPixel;
        DWORD bytes;
        // Packed to 2 bytes an entry takes 14. Natural alignment would pad it to 16, and each
        // entry after the first would be read from the wrong place.
        WORD id;
    };
    // The three words take 6 bytes and the entries follow directly; without the packing they would
    // be expected at offset 8.
    struct IconDirectory
    {
        WORD reserved;
        WORD type;
        WORD count;
        // One entry is declared, but the resource holds as many as count says, and the test
        // indexes up to that number.
        IconEntry entries[1];
    };
#pragma pack(pop)

    TEST_F(WindowsToolkit, TheProgramCarriesItsIconsAndPictures)
    {
        HMODULE module = ::GetModuleHandleA(nullptr);
        HRSRC group =
                ::FindResourceA(module, MAKEINTRESOURCEA(VANTREL_IDI_PROGRAM), MAKEINTRESOURCEA(14));   // RT_GROUP_ICON
        ASSERT_NE(group, nullptr);
        // A resource belongs to its loaded module, so the pointer needs no release.
        const auto *directory = static_cast<const IconDirectory *>(::LockResource(::LoadResource(module, group)));
        ASSERT_NE(directory, nullptr);
        std::vector<std::string> sizes;
        for (WORD i = 0; i < directory->count; ++i)
        {
            const IconEntry &entry = directory->entries[i];
            const int width = (entry.width == 0) ? 256 : entry.width;
            // Joins width and colour depth: an image of 32 pixels with 4 bits a pixel becomes
            // "32x4".
            sizes.push_back(std::to_string(width) + "x" + std::to_string(entry.bitsPerPixel));
        }
        // The order is checked as well: the 16-colour image must be the first entry, which the
        // next check relies on.
        EXPECT_EQ(sizes, (std::vector<std::string> {"32x4", "16x32", "24x32", "48x32", "64x32", "256x32"}));
        EXPECT_EQ(directory->entries[0].colours, 16);
        EXPECT_NE(toolkit.programIcon(32), nullptr);
        EXPECT_NE(toolkit.programIcon(16), nullptr);

        const std::pair<toolkit::PictureId, SIZE> pictures[] = {{toolkit::PictureId::WhiteBar, {241, 17}},
                {toolkit::PictureId::BlueBar, {241, 17}}, {toolkit::PictureId::Logo, {157, 89}},
                {toolkit::PictureId::Photo, {150, 89}}};
        for (const auto &[id, size] : pictures)
        {
            BITMAP bitmap {};
            // GetObject returns 0 for a handle that is not a bitmap, which also catches a picture
            // that did not load.
            ASSERT_NE(::GetObjectA(toolkit.picture(id), sizeof(bitmap), &bitmap), 0);
            EXPECT_EQ(bitmap.bmWidth, size.cx);
            EXPECT_EQ(bitmap.bmHeight, size.cy);
            EXPECT_EQ(bitmap.bmBitsPixel, 24);
        }
    }

    TEST_F(WindowsToolkit, TheManifestAsksForCommonControls6AndDpiAwareness)
    {
        // Without this awareness the system could scale the windows and report scaled sizes, and
        // pixel sizes would no longer be exact.
        EXPECT_NE(::IsProcessDPIAware(), FALSE);
        // The side-by-side assembly of the common controls 6 is loaded, not the system's 5.
        char path[MAX_PATH] = {};
        // GetModuleHandle only finds a library that is already loaded. If it were not, the null
        // handle would give the path of the test program, and the checks below would look at that.
        ASSERT_NE(::GetModuleFileNameA(::GetModuleHandleA("comctl32.dll"), path, sizeof(path)), 0U);
        // Compared in lower case because Windows paths may be spelled in either; the failure
        // message shows the path as it was reported.
        std::string lower = path;
        for (char &character : lower)
            character = static_cast<char>(::tolower(static_cast<unsigned char>(character)));
        EXPECT_NE(lower.find("winsxs"), std::string::npos) << path;
        EXPECT_NE(lower.find("common-controls"), std::string::npos) << path;
    }
}
