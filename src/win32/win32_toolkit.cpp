/*
 * Runs the program's single message loop and the hidden window behind it, and hands out the fonts,
 * icons and bitmaps that the forms share. Work comes in through the hidden window's procedure,
 * which passes it to handleMessage: timer ticks, calls from other threads, broadcasts and the end
 * of the session. Deferred calls take another path: they wait in m_deferred until run() has
 * dispatched a message and the handling depth is zero. m_depth starts at 1 and run() takes that 1
 * away while it loops, so nothing deferred runs before the loop starts.
 */
#include "win32/win32_toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "win32/resource_ids.h"
#include "win32/wide_text.h"
#include "win32/win32_form.h"

#include "win32/windows_headers.h"

namespace vantrel::win32
{
    namespace
    {
        constexpr const wchar_t *HiddenClass = L"VantrelToolkit";
        // Posted so that the message loop wakes up and runs what was deferred.
        constexpr UINT WakeMessage = WM_APP + 1;
        // Posted from another thread: what it handed over waits in the posted queue.
        constexpr UINT PostedMessage = WM_APP + 2;

        LRESULT CALLBACK hiddenProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message == WM_NCCREATE)
            {
                // The creation's last parameter is the toolkit. Stored in the window's user data,
                // it lets later messages find their object.
                const auto *create = fromInteger<const CREATESTRUCTW *>(lParam);
                ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            }
            auto *toolkit = fromInteger<Win32Toolkit *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
            // A message that comes before WM_NCCREATE finds no toolkit yet and gets the system's
            // default handling.
            if (toolkit == nullptr)
                return ::DefWindowProcW(window, message, wParam, lParam);
            const Win32Toolkit::Handling handling(*toolkit);
            return toolkit->handleMessage(window, message, wParam, lParam);
        }

        // If a second toolkit is made in the same process, registering the class again fails, but
        // the window is still created from the class already there. The toolkit pointer goes along
        // because the procedure runs before this call returns.
        HWND createHiddenWindow(HINSTANCE instance, Win32Toolkit *toolkit)
        {
            WNDCLASSEXW windowClass {};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = hiddenProcedure;
            windowClass.hInstance = instance;
            windowClass.lpszClassName = HiddenClass;
            ::RegisterClassExW(&windowClass);
            // A top-level window, never shown: message-only windows get no broadcasts.
            return ::CreateWindowExW(WS_EX_TOOLWINDOW, HiddenClass, L"Vantrel", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                    instance, toolkit);
        }

        int screenDotsPerInch(int index)
        {
            HDC screen = ::GetDC(nullptr);
            const int dots = ::GetDeviceCaps(screen, index);
            ::ReleaseDC(nullptr, screen);
            return (dots > 0) ? dots : 96;
        }

        // Zero stands for "no bitmap": the program icon is an icon resource, loaded by
        // programIcon.
        int pictureResource(toolkit::PictureId picture)
        {
            switch (picture)
            {
            case toolkit::PictureId::WhiteBar:
                return VANTREL_IDB_WHITE_BAR;
            case toolkit::PictureId::BlueBar:
                return VANTREL_IDB_BLUE_BAR;
            case toolkit::PictureId::Logo:
                return VANTREL_IDB_LOGO;
            case toolkit::PictureId::Photo:
                return VANTREL_IDB_PHOTO;
            case toolkit::PictureId::ProgramIcon:
            case toolkit::PictureId::None:
                break;
            }
            return 0;
        }
    }

    BorderlessActivation borderlessActivationHere()
    {
        // ntdll is loaded in every Windows process, so its handle is just looked up and needs no
        // release.
        HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
        const bool wine = (ntdll != nullptr) && (::GetProcAddress(ntdll, "wine_get_version") != nullptr);
        if (!wine)
            return BorderlessActivation::OnClick;
        const char *forced = std::getenv("VANTREL_STRIP_ACTIVATES");
        // The exact text "1" counts; an unset variable or any other value gives Never.
        return ((forced != nullptr) && (std::strcmp(forced, "1") == 0)) ? BorderlessActivation::OnClick
                                                                        : BorderlessActivation::Never;
    }

    // Members are initialised in the order the class declares them. The hidden window must come
    // after m_depth and m_broadcasts, which its procedure already uses while the window is made,
    // and before the timers, which need its handle.
    Win32Toolkit::Win32Toolkit(HINSTANCE__ *instance, BorderlessActivation borderless)
        : m_instance {instance}
        , m_borderless {borderless}
        , m_dotsPerInchX {screenDotsPerInch(LOGPIXELSX)}
        , m_dotsPerInchY {screenDotsPerInch(LOGPIXELSY)}
        , m_hidden {createHiddenWindow(instance, this)}
        , m_timers {m_hidden}
    {
        INITCOMMONCONTROLSEX controls {};
        controls.dwSize = sizeof(controls);
        // The bar classes include the trackbar; a class must be registered before a child window
        // of it can be created.
        controls.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES;
        ::InitCommonControlsEx(&controls);
    }

    // What is still deferred runs now, while the timers and the windows' classes are there.
    Win32Toolkit::~Win32Toolkit()
    {
        // If run() is not active the depth is still 1, and runDeferred would return without
        // running anything.
        m_depth = 0;
        runDeferred();
        ::DestroyWindow(m_hidden);
        for (const auto &[size, icon] : m_icons)
            ::DestroyIcon(icon);
        for (const auto &[id, bitmap] : m_pictures)
            ::DeleteObject(bitmap);
        // The stock font that font() may return is not in this map, so it is not deleted here.
        for (const auto &[key, font] : m_fonts)
            ::DeleteObject(font);
    }

    std::unique_ptr<toolkit::Form> Win32Toolkit::createForm(const toolkit::FormSpec &layout, toolkit::FormEvents events)
    {
        return std::make_unique<Win32Form>(*this, layout, std::move(events));
    }

    toolkit::TimerService &Win32Toolkit::timers()
    {
        return m_timers;
    }

    toolkit::ScreenMetrics Win32Toolkit::screen() const
    {
        toolkit::ScreenMetrics metrics;
        metrics.twipsPerPixelX = toolkit::twipsPerPixelOf(m_dotsPerInchX);
        metrics.twipsPerPixelY = toolkit::twipsPerPixelOf(m_dotsPerInchY);
        metrics.widthTwips = ::GetSystemMetrics(SM_CXSCREEN) * metrics.twipsPerPixelX;
        metrics.heightTwips = ::GetSystemMetrics(SM_CYSCREEN) * metrics.twipsPerPixelY;
        return metrics;
    }

    toolkit::Colour Win32Toolkit::systemColour(toolkit::SystemColour colour) const
    {
        // WindowText keeps this starting value, as would a colour the switch does not know.
        int index = COLOR_WINDOWTEXT;
        switch (colour)
        {
        case toolkit::SystemColour::Window:
            index = COLOR_WINDOW;
            break;
        case toolkit::SystemColour::FaceText:
            index = COLOR_BTNTEXT;
            break;
        case toolkit::SystemColour::WindowText:
            break;
        }
        const COLORREF value = ::GetSysColor(index);
        return {GetRValue(value), GetGValue(value), GetBValue(value)};
    }

    void Win32Toolkit::beep()
    {
        ::MessageBeep(MB_OK);
    }

    // Returns the system's id of the button pressed. While the box is open its own loop still
    // dispatches timer ticks and calls posted from other threads; deferred calls wait.
    int Win32Toolkit::messageBox(const std::string &text, int style, const std::string &title)
    {
        // Modal to every window of the program, and in front even when another program is
        // the active one (a double-click on the tray icon).
        return ::MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(),
                static_cast<UINT>(style) | MB_TASKMODAL | MB_SETFOREGROUND);
    }

    std::optional<int> Win32Toolkit::popupMenu(
            const toolkit::Menu &menu, std::optional<int> defaultItem, std::optional<toolkit::PixelPoint> place)
    {
        HMENU popup = ::CreatePopupMenu();
        if (popup == nullptr)
            return std::nullopt;
        // Ids start at 1 because TrackPopupMenuEx returns 0 when nothing is chosen. A separator
        // uses up its index too: with "Open", a separator and "Quit", the last has id 3 and is
        // returned as 2.
        for (std::size_t i = 0; i < menu.items.size(); ++i)
        {
            if (toolkit::isSeparator(menu.items[i]))
                ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            else
                ::AppendMenuW(popup, MF_STRING, i + 1, wide(menu.items[i]).c_str());
        }
        // TRUE selects by zero-based position, which matches the index in menu.items because
        // separators are appended as well.
        if (const std::optional<std::size_t> shownDefault = toolkit::defaultItemOf(menu, defaultItem))
            ::SetMenuDefaultItem(popup, static_cast<UINT>(*shownDefault), TRUE);
        POINT at {};
        if (place)
            at = {place->x, place->y};
        else
            ::GetCursorPos(&at);
        // The menu's owner must be the foreground window, or a click outside the menu would not
        // close it (a menu of the tray icon opens while another program is the active one); the
        // message posted afterwards lets the owner's next activation run normally.
        ::SetForegroundWindow(m_hidden);
        // Win32UserApi::SetWindowPos reads this through menuOpen() to leave the stacking order
        // alone meanwhile. The tracking call runs a loop of its own, so such calls can come before
        // it returns.
        ++m_menusOpen;
        const BOOL chosen = ::TrackPopupMenuEx(
                popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, m_hidden, nullptr);
        --m_menusOpen;
        ::PostMessageA(m_hidden, WM_NULL, 0, 0);
        ::DestroyMenu(popup);
        if (chosen <= 0)
            return std::nullopt;
        return chosen - 1;
    }

    // For the toolkit's own thread: m_deferred has no lock. Other threads use postFromAnyThread.
    void Win32Toolkit::deferToEventLoop(std::function<void()> call)
    {
        m_deferred.push_back(std::move(call));
        ::PostMessageA(m_hidden, WakeMessage, 0, 0);
    }

    // The call is queued before the message is posted, so the message cannot arrive ahead of it.
    // It may run inside the nested loop of a menu or message box, unlike a deferred call.
    void Win32Toolkit::postFromAnyThread(std::function<void()> call)
    {
        {
            const std::lock_guard lock(m_postedMutex);
            m_posted.push_back(std::move(call));
        }
        ::PostMessageA(m_hidden, PostedMessage, 0, 0);
    }

    void Win32Toolkit::quit(int status)
    {
        ::PostQuitMessage(status);
    }

    int Win32Toolkit::run()
    {
        // Takes away the initial 1, so that between two messages the depth is zero and runDeferred
        // may work.
        --m_depth;
        runDeferred();
        MSG message {};
        int status = 0;
        while (true)
        {
            const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
            // Zero means WM_QUIT, whose wParam is the status given to quit(); -1 is a failure of
            // GetMessageW and ends the loop with status 1.
            if (got == 0)
            {
                status = static_cast<int>(message.wParam);
                break;
            }
            if (got == -1)
            {
                status = 1;
                break;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
            runDeferred();
        }
        runDeferred();
        // With the base depth back, windows that handle messages after the loop no longer post
        // wake-ups.
        ++m_depth;
        return status;
    }

    // Registering the same name again replaces the earlier call. If the system gives no id (0),
    // the call is dropped.
    void Win32Toolkit::onBroadcast(const char *name, std::function<void()> call)
    {
        const UINT message = ::RegisterWindowMessageA(name);
        if (message != 0)
            m_broadcasts[message] = std::move(call);
    }

    bool Win32Toolkit::menuOpen() const
    {
        return m_menusOpen > 0;
    }

    HINSTANCE__ *Win32Toolkit::instance() const
    {
        return m_instance;
    }

    BorderlessActivation Win32Toolkit::borderlessActivation() const
    {
        return m_borderless;
    }

    // The vertical value, the same one that font() uses for heights.
    int Win32Toolkit::dotsPerInch() const
    {
        return m_dotsPerInchY;
    }

    // The toolkit keeps ownership and destroys the icon in its destructor, so callers must not. A
    // failed load leaves a null entry, and the next request for that size tries again.
    HICON__ *Win32Toolkit::programIcon(int size)
    {
        HICON &icon = m_icons[size];
        if (icon == nullptr)
        {
            icon = static_cast<HICON>(::LoadImageA(
                    m_instance, MAKEINTRESOURCEA(VANTREL_IDI_PROGRAM), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        }
        return icon;
    }

    HBITMAP__ *Win32Toolkit::picture(toolkit::PictureId picture)
    {
        const int resource = pictureResource(picture);
        if (resource == 0)
            return nullptr;
        // Looked up after the check for a resource, so pictures without a bitmap get no entry. The
        // handle stays the toolkit's.
        HBITMAP &bitmap = m_pictures[picture];
        if (bitmap == nullptr)
        {
            bitmap = static_cast<HBITMAP>(
                    ::LoadImageA(m_instance, MAKEINTRESOURCEA(resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        }
        return bitmap;
    }

    HFONT__ *Win32Toolkit::font(const toolkit::Font &font, const toolkit::Font &fallback)
    {
        const toolkit::Font &chosen = (font.face != nullptr) ? font : fallback;
        if (chosen.face == nullptr)
            return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        // Negative means the height of the characters, not of the whole line cell. 9 points at 96
        // dots per inch give 9 * 96 / 72 = 12, so -12; 8 points give 10.67, rounded to -11.
        const int height = -static_cast<int>(std::lround(chosen.points * m_dotsPerInchY / 72.0));
        // The key holds the face as a std::string, so equal names share one font even when their
        // pointers differ.
        HFONT &entry = m_fonts[{chosen.face, height}];
        if (entry == nullptr)
        {
            LOGFONTA description {};
            description.lfHeight = height;
            description.lfWeight = FW_NORMAL;
            description.lfCharSet = DEFAULT_CHARSET;
            description.lfQuality = DEFAULT_QUALITY;
            // One character less than the array holds: the zeroed record then keeps its closing
            // NUL even when a long name is cut.
            std::strncpy(description.lfFaceName, chosen.face, LF_FACESIZE - 1);
            entry = ::CreateFontIndirectA(&description);
        }
        return entry;
    }

    std::intptr_t Win32Toolkit::handleMessage(
            HWND__ *window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
    {
        switch (message)
        {
        case WM_TIMER:
            m_timers.fire(wParam);
            return 0;
        // Nothing to do here: its arrival makes GetMessageW return, and run() calls runDeferred
        // after the dispatch.
        case WakeMessage:
            return 0;
        case PostedMessage:
        {
            std::vector<std::function<void()>> calls;
            {
                const std::lock_guard lock(m_postedMutex);
                // Taking the whole queue lets the calls run without the mutex, so a call may post
                // another without blocking itself. If three calls are queued before the first
                // message is handled, that message runs all three and the other two find the queue
                // empty.
                calls.swap(m_posted);
            }
            for (const std::function<void()> &call : calls)
                call();
            return 0;
        }
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // wParam is zero when the session goes on after all, for example because another
            // program refused.
            if ((wParam != 0) && onSessionEnd)
                onSessionEnd();
            return 0;
        default:
            break;
        }
        // Registered messages get their numbers at run time, so they cannot be cases of the
        // switch.
        const auto broadcast = m_broadcasts.find(message);
        if (broadcast != m_broadcasts.end())
        {
            broadcast->second();
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    void Win32Toolkit::runDeferred()
    {
        // The depth keeps calls out of a handler still at work; the flag stops a deferred call
        // that gets back here from starting a second round inside the first.
        if ((m_depth > 0) || m_runningDeferred)
            return;
        m_runningDeferred = true;
        while (!m_deferred.empty())
        {
            // The list is moved out first because a call may defer more, which would change the
            // vector being walked. Those newcomers run in the next round, before another message
            // is fetched.
            std::vector<std::function<void()>> calls = std::move(m_deferred);
            m_deferred.clear();
            for (std::function<void()> &call : calls)
                call();
        }
        m_runningDeferred = false;
    }

    Win32Toolkit::Handling::Handling(Win32Toolkit &toolkit)
        : m_toolkit {toolkit}
    {
        ++m_toolkit.m_depth;
    }

    // A wake-up posted while a nested loop ran went to that loop: the outer loop needs one
    // of its own to run what was deferred.
    Win32Toolkit::Handling::~Handling()
    {
        // Example: a handler (depth 1) opens a message box, and a timer tick in its loop (depth 2)
        // defers a call. The tick ends at depth 1 and posts nothing; the handler ends at 0 and
        // posts the wake-up.
        if ((--m_toolkit.m_depth == 0) && !m_toolkit.m_deferred.empty())
            ::PostMessageA(m_toolkit.m_hidden, WakeMessage, 0, 0);
    }
}
