/*
 * Wraps one native window as a toolkit form: creates it, turns its messages into toolkit events
 * and paints its lightweight controls. A message enters through formProcedure, which finds the
 * form in the window's user data and passes it to handleMessage; what that does not finish goes on
 * to DefWindowProcW. Lightweight controls share one list, painted from first to last and searched
 * for the pointer from last to first, while windowed controls are child windows found by their
 * handles. The pressed control, the buttons held and the last focused control are remembered from
 * one message to the next. A borderless form with a stacking handler is also watched by event
 * hooks and a timer, which both end in lookAtStacking.
 */
#include "win32/win32_form.h"

#include <algorithm>

#include "toolkit/controls.h"
#include "win32/wide_text.h"
#include "win32/win32_controls.h"
#include "win32/win32_toolkit.h"

#include "win32/windows_headers.h"

namespace vantrel::win32
{
    namespace
    {
        constexpr const wchar_t *FormClass = L"VantrelForm";
        // The look at the stacking order of a borderless window, in its own timer.
        constexpr UINT_PTR StackingTimer = 1;
        constexpr UINT StackingLookMs = 20;

        // The borderless forms that watch the stacking order; the hooks' callbacks have no
        // place of their own for them. All of them live on the one user-interface thread.
        std::vector<Win32Form *> &stackingWatchers()
        {
            // Made at the first call, so it does not depend on the order in which static objects
            // of other files are set up.
            static std::vector<Win32Form *> watchers;
            return watchers;
        }

        // The hooks are set with WINEVENT_OUTOFCONTEXT, so Windows calls this from the message
        // loop of the thread that set them, not in the middle of other code. That is why the list
        // needs no lock.
        void CALLBACK stackingEvent(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND window, LONG object, LONG /*child*/,
                DWORD /*thread*/, DWORD /*time*/)
        {
            // Only a top-level window's own change of place in the order or of activation.
            if ((window == nullptr) || (object != OBJID_WINDOW))
                return;
            // A copy, because a handler called below may destroy a form, whose destructor takes it
            // out of the real list and would upset a loop over that one. The pointers in the copy
            // can therefore be stale, so each is looked up in the real list before it is used.
            const std::vector<Win32Form *> watchers = stackingWatchers();
            for (Win32Form *form : watchers)
            {
                // One that an earlier one's handling closed is gone.
                if (std::find(stackingWatchers().begin(), stackingWatchers().end(), form) == stackingWatchers().end())
                    continue;
                const Win32Toolkit::Handling handling(form->toolkit());
                form->lookAtStacking();
            }
        }

        // The form's address comes in with WM_NCCREATE, as the last argument of CreateWindowExW,
        // and is kept in the window's user data. Messages that Windows sends before that, such as
        // WM_GETMINMAXINFO, find no form and get the default handling.
        LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message == WM_NCCREATE)
            {
                const auto *create = fromInteger<const CREATESTRUCTW *>(lParam);
                ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            }
            auto *form = fromInteger<Win32Form *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
            if (form == nullptr)
                return ::DefWindowProcW(window, message, wParam, lParam);
            // WM_NCDESTROY is the window's last message. The stored address is cleared first,
            // while the local copy still lets the form handle this one.
            if (message == WM_NCDESTROY)
                ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            const Win32Toolkit::Handling handling(form->toolkit());
            return form->handleMessage(window, message, wParam, lParam);
        }

        // A window of wide text: its title, like every text of the program, may hold any letter.
        const wchar_t *formClass(HINSTANCE instance)
        {
            // The class is registered by the first form; for later ones GetClassInfoExW finds it
            // and nothing is registered again.
            WNDCLASSEXW windowClass {};
            windowClass.cbSize = sizeof(windowClass);
            if (::GetClassInfoExW(instance, FormClass, &windowClass) == 0)
            {
                // Double-clicks are reported; the form paints its whole client area itself.
                windowClass.style = CS_DBLCLKS;
                windowClass.lpfnWndProc = formProcedure;
                windowClass.hInstance = instance;
                windowClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));   // IDC_ARROW
                windowClass.lpszClassName = FormClass;
                ::RegisterClassExW(&windowClass);
            }
            return FormClass;
        }

        // Both halves go to AdjustWindowRectEx as well as to CreateWindowExW: the frame is
        // computed for the very styles the window gets.
        struct WindowStyle
        {
            DWORD style;
            DWORD extended;
        };

        // None of the styles has WS_VISIBLE, so a new window stays unseen until show() or
        // bringToFront(). WS_CLIPCHILDREN keeps the form's own painting out of its child windows,
        // which is why a label's window has to be drawn separately, under WM_DRAWITEM.
        WindowStyle styleOf(toolkit::FormStyle style, BorderlessActivation borderless)
        {
            switch (style)
            {
            case toolkit::FormStyle::FixedToolWindow:
                return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW};
            case toolkit::FormStyle::Borderless:
            {
                // This style keeps a click from activating the window; the answer to
                // WM_MOUSEACTIVATE in handleMessage follows the same setting.
                const DWORD noActivate = (borderless == BorderlessActivation::Never) ? WS_EX_NOACTIVATE : 0;
                return {WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | noActivate};
            }
            case toolkit::FormStyle::Hidden:
                break;
            }
            return {WS_OVERLAPPED | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW};
        }

        toolkit::MouseButton buttonOf(UINT message)
        {
            switch (message)
            {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP:
            case WM_LBUTTONDBLCLK:
                return toolkit::MouseButton::Left;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
            case WM_RBUTTONDBLCLK:
                return toolkit::MouseButton::Right;
            case WM_MBUTTONDOWN:
            case WM_MBUTTONUP:
            case WM_MBUTTONDBLCLK:
                return toolkit::MouseButton::Middle;
            default:
                return toolkit::MouseButton::None;
            }
        }

        // Mouse coordinates are signed 16-bit values. With the mouse captured the pointer may be
        // left of or above the client area: a low word of 0xFFFB must be read as -5, not as 65531.
        int lowSigned(LPARAM lParam)
        {
            return static_cast<short>(LOWORD(lParam));
        }

        int highSigned(LPARAM lParam)
        {
            return static_cast<short>(HIWORD(lParam));
        }

        // The right and bottom edges of a RECT lie just outside it, so the plain difference is the
        // size: left 10 and right 110 make a width of 100.
        toolkit::PixelRect fromRect(const RECT &rect)
        {
            return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        }
    }

    // CreateWindowExW sends messages to handleMessage before it returns, so what those messages
    // use must be set up before the call. Until then m_window is null, and handleMessage fills it
    // in from the first message that reaches it.
    Win32Form::Win32Form(Win32Toolkit &toolkit, const toolkit::FormSpec &layout, toolkit::FormEvents events)
        : m_toolkit {toolkit}
        , m_spec {layout}
        , m_events {std::move(events)}
        , m_screen {toolkit.screen()}
        , m_caption {layout.caption}
    {
        const toolkit::PixelRect design = toolkit::pixelRect(layout.design, m_screen);
        const WindowStyle style = styleOf(layout.style, toolkit.borderlessActivation());
        // The layout gives the client area; the window is that with its frame.
        RECT outer {0, 0, design.width, design.height};
        ::AdjustWindowRectEx(&outer, style.style, FALSE, style.extended);
        // The adjusted rectangle starts at negative coordinates. If the frame takes 3 pixels on
        // each side and 23 more for the title, a client area of 300 by 200 gives {-3, -26, 303,
        // 203}, a window of 306 by 229. The design's x and y are the corner of that outer window,
        // not of the client area.
        m_window = ::CreateWindowExW(style.extended, formClass(toolkit.instance()), wide(m_caption).c_str(),
                style.style, design.x, design.y, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                toolkit.instance(), this);
        if (layout.programIcon)
        {
            ::SendMessageA(m_window, WM_SETICON, ICON_BIG,
                    reinterpret_cast<LPARAM>(toolkit.programIcon(::GetSystemMetrics(SM_CXICON))));
            ::SendMessageA(m_window, WM_SETICON, ICON_SMALL,
                    reinterpret_cast<LPARAM>(toolkit.programIcon(::GetSystemMetrics(SM_CXSMICON))));
        }
        // Only a form with a handler is watched; lookAtStacking relies on this and calls the
        // handler without testing it.
        if ((layout.style == toolkit::FormStyle::Borderless) && m_events.onStackingChanged)
            watchStacking();
    }

    Win32Form::~Win32Form()
    {
        // The watch ends first, so no hook or timer leads back to a form that is going away.
        // DestroyWindow then sends its messages straight into handleMessage while the members
        // still exist; m_destroying keeps notifications of the dying child windows from reaching
        // their peers.
        unwatchStacking();
        m_destroying = true;
        ::DestroyWindow(m_window);
    }

    winapi::Handle Win32Form::handle() const
    {
        return reinterpret_cast<winapi::Handle>(m_window);
    }

    winapi::Handle Win32Form::iconHandle() const
    {
        return reinterpret_cast<winapi::Handle>(m_toolkit.programIcon(::GetSystemMetrics(SM_CXSMICON)));
    }

    const std::string &Win32Form::caption() const
    {
        return m_caption;
    }

    void Win32Form::setCaption(const std::string &caption)
    {
        // An unchanged caption is not set again, which spares the title bar a needless redraw.
        if (caption == m_caption)
            return;
        m_caption = caption;
        ::SetWindowTextW(m_window, wide(m_caption).c_str());
    }

    // The window's text is both what other windows read and the title bar's: the caption
    // itself. On Windows the line's folder is a drive root, which needs no direction marks.
    void Win32Form::setCaption(const std::string &caption, const std::string &)
    {
        setCaption(caption);
    }

    bool Win32Form::visible() const
    {
        return ::IsWindowVisible(m_window) != 0;
    }

    // A borderless window appears without taking the activation from the window in use. A form of
    // the Hidden style ignores the call.
    void Win32Form::show()
    {
        switch (m_spec.style)
        {
        case toolkit::FormStyle::Hidden:
            break;
        case toolkit::FormStyle::Borderless:
            ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
            break;
        case toolkit::FormStyle::FixedToolWindow:
            ::ShowWindow(m_window, SW_SHOW);
            break;
        }
    }

    void Win32Form::hide()
    {
        ::ShowWindow(m_window, SW_HIDE);
    }

    // Also shows a form that was hidden. Unlike show(), it asks for the foreground for a
    // borderless window too; Windows may refuse that request.
    void Win32Form::bringToFront()
    {
        if (m_spec.style == toolkit::FormStyle::Hidden)
            return;
        ::ShowWindow(m_window, SW_SHOW);
        ::SetForegroundWindow(m_window);
        ::BringWindowToTop(m_window);
    }

    // The client area in screen coordinates, without the frame. move() takes the corner of the
    // outer window, which is the one frameGeometry() gives, so for a window with a frame the two
    // positions differ.
    toolkit::PixelRect Win32Form::geometry() const
    {
        RECT client {};
        ::GetClientRect(m_window, &client);
        POINT origin {0, 0};
        ::ClientToScreen(m_window, &origin);
        return {origin.x, origin.y, client.right - client.left, client.bottom - client.top};
    }

    toolkit::PixelRect Win32Form::frameGeometry() const
    {
        RECT outer {};
        ::GetWindowRect(m_window, &outer);
        return fromRect(outer);
    }

    // The flags make Windows ignore the null window and the zero size, so only the outer corner
    // changes; size, stacking order and activation stay as they are.
    void Win32Form::move(int x, int y)
    {
        ::SetWindowPos(m_window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The control gets the peer's plain address and the form keeps the ownership. The address
    // stays good after the move into the list, because only the unique_ptr moves, not the peer.
    void Win32Form::addLabel(toolkit::Label &label, const toolkit::ControlSpec &layout)
    {
        auto peer = std::make_unique<LabelPeer>(*this, label, layout);
        label.attach(peer.get());
        addLight(std::move(peer));
    }

    void Win32Form::addPicture(toolkit::Picture &picture, const toolkit::ControlSpec &layout)
    {
        auto peer = std::make_unique<PicturePeer>(*this, picture, layout);
        picture.attach(peer.get());
        addLight(std::move(peer));
    }

    void Win32Form::addRule(const toolkit::ControlSpec &layout)
    {
        addLight(std::make_unique<RulePeer>(*this, layout));
    }

    void Win32Form::addPictureBox(toolkit::PictureBox &pictureBox, const toolkit::ControlSpec &layout)
    {
        addWindowed(std::make_unique<PictureBoxPeer>(*this, pictureBox, layout), pictureBox, layout);
    }

    void Win32Form::addComboBox(toolkit::ComboBox &comboBox, const toolkit::ControlSpec &layout)
    {
        addWindowed(std::make_unique<ComboBoxPeer>(*this, comboBox, layout), comboBox, layout);
    }

    void Win32Form::addSlider(toolkit::Slider &slider, const toolkit::ControlSpec &layout)
    {
        addWindowed(std::make_unique<SliderPeer>(*this, slider, layout), slider, layout);
    }

    void Win32Form::addButton(toolkit::Button &button, const toolkit::ControlSpec &layout)
    {
        auto peer = std::make_unique<ButtonPeer>(*this, button, layout);
        // Ties the button's window to a place on the form where paintControls draws the focus
        // rectangle. The handle has to be read here, before the peer is moved away below.
        if (layout.focusShownAt)
            m_focusShown.push_back({peer->window(), place(*layout.focusShownAt)});
        addWindowed(std::move(peer), button, layout);
    }

    void Win32Form::addTextBox(toolkit::TextBox &textBox, const toolkit::ControlSpec &layout)
    {
        addWindowed(std::make_unique<TextBoxPeer>(*this, textBox, layout), textBox, layout);
    }

    HWND__ *Win32Form::window() const
    {
        return m_window;
    }

    Win32Toolkit &Win32Form::toolkit() const
    {
        return m_toolkit;
    }

    // Measured with the form's own font, in pixels; 0 if there is no device context. The length
    // passed on is that of the wide text, since a letter may take several bytes in the narrow one.
    // The earlier font is selected again before the context is given back.
    int Win32Form::textWidth(const std::string &text) const
    {
        HDC context = ::GetDC(m_window);
        if (context == nullptr)
            return 0;
        HGDIOBJ previous = ::SelectObject(context, m_toolkit.font(m_spec.font, m_spec.font));
        SIZE size {};
        const std::wstring line = wide(text);
        ::GetTextExtentPoint32W(context, line.c_str(), static_cast<int>(line.size()), &size);
        ::SelectObject(context, previous);
        ::ReleaseDC(m_window, context);
        return size.cx;
    }

    const toolkit::Font &Win32Form::font() const
    {
        return m_spec.font;
    }

    toolkit::PixelRect Win32Form::place(const toolkit::TwipsRect &rect) const
    {
        return toolkit::pixelRect(rect, m_screen);
    }

    // The labels' windows there too, which draw the lightweight controls below them.
    void Win32Form::invalidate(const toolkit::PixelRect &rect)
    {
        // A position and size become edges: x 10 and width 100 give a right edge of 110. The area
        // is only marked here; the drawing comes with a later paint message, so several changes in
        // a row can share one repaint.
        const RECT area {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
        ::RedrawWindow(m_window, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }

    // Moves the focus from the given window to the next control that is both shown and enabled, or
    // leaves it where it is if there is none. The form passes its own window when no control has
    // the focus.
    void Win32Form::focusNext(HWND__ *from, bool backwards)
    {
        const std::optional<HWND> next = m_tabOrder.next(from, backwards, [](HWND candidate) {
            return (::IsWindowVisible(candidate) != 0) && (::IsWindowEnabled(candidate) != 0);
        });
        if (next)
            ::SetFocus(*next);
    }

    // m_focus outlives the loss of the focus: focusLost leaves it set, so that WM_ACTIVATE and
    // WM_SETFOCUS can give the focus back to the same control.
    void Win32Form::focusTaken(HWND__ *control)
    {
        m_focus = control;
        focusChanged(control);
    }

    void Win32Form::focusLost(HWND__ *control)
    {
        focusChanged(control);
    }

    // Only marks the place for repainting. paintControls asks for the focus when it draws, so the
    // same call makes the rectangle appear after a gain and disappear after a loss.
    void Win32Form::focusChanged(HWND__ *control)
    {
        for (const FocusShown &shown : m_focusShown)
        {
            if (shown.control == control)
                invalidate(shown.place);
        }
    }

    void Win32Form::keyReleased(std::uintptr_t key, std::intptr_t lParam)
    {
        if (m_events.onKeyUp)
            m_events.onKeyUp(static_cast<int>(key), keyShift(lParam));
    }

    // Takes ownership of the peer and enters its window in the tab order. The peer joins
    // m_windowed last, so windowedPeer does not find it before then, and a notification sent
    // earlier gets the default handling.
    void Win32Form::addWindowed(
            std::unique_ptr<WindowedPeer> peer, toolkit::Control &control, const toolkit::ControlSpec &layout)
    {
        m_tabOrder.add(layout.tabIndex, peer->window());
        // Above the windows before it, the labels' included: a new child window would go below.
        ::SetWindowPos(peer->window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // These windows get a new width from widthChanged whenever the client area changes its
        // size.
        if (layout.fillsWidth)
            m_windowedFillingWidth.push_back(peer->window());
        control.attach(peer.get());
        m_windowed.push_back(std::move(peer));
    }

    // The place in the list is also the stacking order: a later control is painted over the
    // earlier ones, and lightAt finds it first. The rectangle is read before the move, which
    // leaves the pointer empty.
    void Win32Form::addLight(std::unique_ptr<LightPeer> peer)
    {
        invalidate(peer->rect());
        m_lights.push_back(std::move(peer));
    }

    void Win32Form::paint()
    {
        PAINTSTRUCT painting {};
        // BeginPaint also marks the area as up to date; without it Windows would keep sending
        // WM_PAINT.
        HDC screen = ::BeginPaint(m_window, &painting);
        const RECT &area = painting.rcPaint;
        paintPart(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, area.left, area.top);
        ::EndPaint(m_window, &painting);
    }

    // A part of the client area, drawn into a bitmap first and put on the target at once, so
    // nothing flickers.
    void Win32Form::paintPart(HDC__ *target, int left, int top, int width, int height, int targetX, int targetY)
    {
        // An empty area needs no drawing, and no bitmap of that size could be made to draw in.
        if ((width <= 0) || (height <= 0))
            return;
        HDC buffer = ::CreateCompatibleDC(target);
        HBITMAP bitmap = ::CreateCompatibleBitmap(target, width, height);
        // The origin is shifted so that the controls can draw at their usual client coordinates.
        // With left 40 and top 10, a control at (50, 30) lands at (10, 20) in the bitmap, and what
        // lies outside the part is cut off.
        HGDIOBJ previous = ::SelectObject(buffer, bitmap);
        ::SetViewportOrgEx(buffer, -left, -top, nullptr);
        // The origin goes back to zero after this, because BitBlt reads its source through it too.
        // The old bitmap is then selected again, since a bitmap cannot be deleted while it is
        // selected into a context.
        paintControls(buffer);
        ::SetViewportOrgEx(buffer, 0, 0, nullptr);
        ::BitBlt(target, targetX, targetY, width, height, buffer, 0, 0, SRCCOPY);
        ::SelectObject(buffer, previous);
        ::DeleteObject(bitmap);
        ::DeleteDC(buffer);
    }

    // Draws the whole client area in client coordinates, back to front: background, lightweight
    // controls in the order they were added, then the focus rectangle. The caller's bitmap limits
    // what is really drawn.
    void Win32Form::paintControls(HDC__ *dc)
    {
        RECT client {};
        ::GetClientRect(m_window, &client);
        HBRUSH background = m_spec.backColour
                ? ::CreateSolidBrush(RGB(m_spec.backColour->red, m_spec.backColour->green, m_spec.backColour->blue))
                : ::GetSysColorBrush(COLOR_BTNFACE);
        ::FillRect(dc, &client, background);
        // Only a brush created here is deleted; the one from GetSysColorBrush belongs to the
        // system.
        if (m_spec.backColour)
            ::DeleteObject(background);
        for (const std::unique_ptr<LightPeer> &light : m_lights)
        {
            if (light->shown())
                light->paint(dc);
        }
        for (const FocusShown &shown : m_focusShown)
        {
            if (::GetFocus() != shown.control)
                continue;
            const RECT area {shown.place.x, shown.place.y, shown.place.x + shown.place.width,
                    shown.place.y + shown.place.height};
            ::DrawFocusRect(dc, &area);
        }
    }

    // Keeps the left edge, top and height of each filling window and stretches it to the client
    // area's right edge. With a client width of 400, a child at left 30 becomes 370 wide; with a
    // client width of 20 the difference is -10, so it becomes 0.
    void Win32Form::widthChanged(int clientWidth)
    {
        for (const std::unique_ptr<LightPeer> &light : m_lights)
            light->windowWidthChanged(clientWidth);
        for (HWND child : m_windowedFillingWidth)
        {
            // GetWindowRect answers in screen coordinates, while MoveWindow wants a child's place
            // in its parent's client area.
            RECT place {};
            ::GetWindowRect(child, &place);
            ::MapWindowPoints(HWND_DESKTOP, m_window, reinterpret_cast<POINT *>(&place), 2);
            ::MoveWindow(child, place.left, place.top, std::max<LONG>(clientWidth - place.left, 0),
                    place.bottom - place.top, TRUE);
        }
    }

    // The top-most shown control with mouse events at this point of the client area.
    LightPeer *Win32Form::lightAt(int x, int y) const
    {
        // Backwards, against the painting order, so the control drawn last wins where two overlap.
        // A control without a pointer control is passed over and lets the one beneath it be found.
        for (auto light = m_lights.rbegin(); light != m_lights.rend(); ++light)
        {
            if ((*light)->shown() && ((*light)->pointerControl() != nullptr) && (*light)->contains(x, y))
                return light->get();
        }
        return nullptr;
    }

    // Null for a window that is not one of the windowed controls, which callers have to expect.
    WindowedPeer *Win32Form::windowedPeer(HWND__ *window) const
    {
        const auto found = std::find_if(m_windowed.begin(), m_windowed.end(),
                [window](const std::unique_ptr<WindowedPeer> &peer) { return peer->window() == window; });
        return (found == m_windowed.end()) ? nullptr : found->get();
    }

    // A press or a double-click goes to the control under the pointer, which keeps the mouse
    // until the last button is released; the release goes to it too.
    std::intptr_t Win32Form::mouseButton(unsigned message, int x, int y)
    {
        const toolkit::MouseButton button = buttonOf(message);
        // The value is used as a mask in m_buttonsDown, so each button needs a bit of its own.
        const auto bit = static_cast<unsigned>(button);
        const bool release = (message == WM_LBUTTONUP) || (message == WM_RBUTTONUP) || (message == WM_MBUTTONUP);
        if (release)
        {
            LightPeer *pressed = m_pressed;
            // A release whose press was not recorded is dropped: the button went down where no
            // control took it, or the capture was lost in between.
            if ((pressed == nullptr) || ((m_buttonsDown & bit) == 0))
                return 0;
            m_buttonsDown &= ~bit;
            if (m_buttonsDown == 0)
            {
                // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into
                // handleMessage at once. The local copy still names the control for the mouseUp
                // below.
                m_pressed = nullptr;
                ::ReleaseCapture();
            }
            // The handler comes last, when the press is already settled. The control also learns
            // whether the pointer was still on it, so a release elsewhere can be told from a
            // click.
            pressed->pointerControl()->mouseUp(button, pressed->contains(x, y));
            return 0;
        }
        // While a button is held, further presses go to the same control. Left down on one
        // control, then right down over another: both go to the first, and the mouse is let go
        // only when both buttons are up.
        LightPeer *target = (m_pressed != nullptr) ? m_pressed : lightAt(x, y);
        if (target == nullptr)
            return 0;
        if (m_pressed == nullptr)
        {
            m_pressed = target;
            ::SetCapture(m_window);
        }
        m_buttonsDown |= bit;
        // Windows sends the second press of a double-click as its own message, in place of a
        // button-down. The control therefore gets mouseDown, mouseUp, doubleClick, mouseUp.
        const bool doubleClick =
                (message == WM_LBUTTONDBLCLK) || (message == WM_RBUTTONDBLCLK) || (message == WM_MBUTTONDBLCLK);
        if (doubleClick)
            target->pointerControl()->doubleClick(button);
        else
            target->pointerControl()->mouseDown(button);
        return 0;
    }

    // Shift, Ctrl and Alt as the key handlers take them. A key released with Alt held comes
    // as WM_SYSKEYUP, whose context bit says so.
    int Win32Form::keyShift(std::intptr_t lParam) const
    {
        // GetKeyState is negative while a key is down. Either sign is enough for Alt, the
        // message's bit 29 or the key's own state.
        const bool alt = ((static_cast<std::uintptr_t>(lParam) & (1U << 29U)) != 0) || (::GetKeyState(VK_MENU) < 0);
        return ((::GetKeyState(VK_SHIFT) < 0) ? toolkit::ShiftMask : 0)
                | ((::GetKeyState(VK_CONTROL) < 0) ? toolkit::CtrlMask : 0) | (alt ? toolkit::AltMask : 0);
    }

    // A case that returns has finished the message; one that breaks leaves it to DefWindowProcW at
    // the end.
    std::intptr_t Win32Form::handleMessage(
            HWND__ *window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
    {
        // Messages arrive while CreateWindowExW is still running, before the constructor has its
        // result to store.
        if (m_window == nullptr)
            m_window = window;
        switch (message)
        {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            // Says that the background is done, so nothing is erased before painting;
            // paintControls fills it in the bitmap instead, without a flash.
            return 1;
        case WM_DRAWITEM:
        {
            // A label's window: the form's controls at its place.
            const auto *item = fromInteger<const DRAWITEMSTRUCT *>(lParam);
            if (item->CtlType != ODT_STATIC)
                break;
            // The label's place is needed in the form's client coordinates to choose what to draw,
            // but its own context starts at its own corner, hence the target of 0, 0.
            RECT place {};
            ::GetWindowRect(item->hwndItem, &place);
            ::MapWindowPoints(HWND_DESKTOP, m_window, reinterpret_cast<POINT *>(&place), 2);
            paintPart(item->hDC, place.left, place.top, place.right - place.left, place.bottom - place.top, 0, 0);
            return TRUE;
        }
        case WM_SIZE:
            // A minimized window reports a client width of 0, which would squeeze the filling
            // controls to nothing.
            if (wParam != SIZE_MINIMIZED)
                widthChanged(LOWORD(lParam));
            break;
        case WM_MOUSEMOVE:
        {
            // A pressed control keeps getting the moves even when the pointer has left it. The
            // form's own handler hears only of moves where no control takes them.
            LightPeer *light = (m_pressed != nullptr) ? m_pressed : lightAt(lowSigned(lParam), highSigned(lParam));
            if (light != nullptr)
                light->pointerControl()->mouseMove();
            else if (m_events.onMouseMove)
                m_events.onMouseMove();
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return mouseButton(message, lowSigned(lParam), highSigned(lParam));
        case WM_MOUSEACTIVATE:
            // Where the borderless window never takes the activation, a click or a drag on it
            // leaves the active window as it is.
            if ((m_spec.style == toolkit::FormStyle::Borderless)
                    && (m_toolkit.borderlessActivation() == BorderlessActivation::Never))
                return MA_NOACTIVATE;
            break;
        case WM_CAPTURECHANGED:
            // lParam is the window that gains the capture. If another one takes it while a button
            // is down, the release may not come here, so the press is forgotten; otherwise the
            // next press would still go to the old control.
            if (fromInteger<HWND>(lParam) != m_window)
            {
                m_pressed = nullptr;
                m_buttonsDown = 0;
            }
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT)
            {
                // WM_SETCURSOR carries no position, so the pointer's place is asked for. Returning
                // TRUE keeps the default handling from putting the class's arrow back.
                POINT cursor {};
                ::GetCursorPos(&cursor);
                ::ScreenToClient(m_window, &cursor);
                const LightPeer *light = lightAt(cursor.x, cursor.y);
                if ((light != nullptr) && light->handCursor())
                {
                    ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));   // IDC_HAND
                    return TRUE;
                }
            }
            break;
        case WM_COMMAND:
        case WM_HSCROLL:
            // Child windows report to their parent; lParam is the handle of the one that does, and
            // the high word of wParam is its notification code.
            if (WindowedPeer *peer = windowedPeer(fromInteger<HWND>(lParam)); (peer != nullptr) && !m_destroying)
            {
                if (message == WM_COMMAND)
                    peer->command(HIWORD(wParam));
                else
                    peer->scrolled();
                return 0;
            }
            break;
        case WM_CTLCOLORSTATIC:
            // A read-only text box still looks like one that holds text.
            if (dynamic_cast<TextBoxPeer *>(windowedPeer(fromInteger<HWND>(lParam))) != nullptr)
            {
                auto *dc = fromInteger<HDC>(wParam);
                ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
                ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
                // Windows paints the control's background with the brush returned here. It is a
                // system brush, so nobody has to delete it.
                return reinterpret_cast<std::intptr_t>(::GetSysColorBrush(COLOR_WINDOW));
            }
            break;
        case WM_ACTIVATE:
            // The control that had the focus gets it back; at first, the first in the tab order.
            if (LOWORD(wParam) == WA_INACTIVE)
                break;
            if ((m_focus != nullptr) && (::IsWindowVisible(m_focus) != 0))
            {
                ::SetFocus(m_focus);
                // Returning here skips the default handling, which would give the focus to the
                // form's window itself.
                return 0;
            }
            // focusNext may find no control that is shown and enabled. The focus is then still on
            // the form or elsewhere, and only in the second case is the message finished here.
            if (!m_tabOrder.empty())
            {
                focusNext(m_window, false);
                if (::GetFocus() != m_window)
                    return 0;
            }
            break;
        case WM_SETFOCUS:
            // Passes the focus on to the control that last had it. If that one is hidden, the
            // form's window keeps the focus, and Tab is then handled under WM_KEYDOWN.
            if ((m_focus != nullptr) && (::IsWindowVisible(m_focus) != 0))
                ::SetFocus(m_focus);
            return 0;
        case WM_KEYDOWN:
            // The window itself has the focus when the control that had it was hidden.
            if ((wParam == VK_TAB) && !m_tabOrder.empty())
            {
                focusNext(m_window, ::GetKeyState(VK_SHIFT) < 0);
                return 0;
            }
            break;
        case WM_SYSKEYDOWN:
            // On the borderless window, which has no close of its own, Alt+F4 reaches the key
            // handler as a release instead of closing the window.
            if ((wParam == VK_F4) && (m_spec.style == toolkit::FormStyle::Borderless) && m_events.onKeyUp)
                return 0;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            keyReleased(wParam, lParam);
            // WM_SYSKEYUP still goes to the default handling, which needs it for the menu keys.
            if (message == WM_KEYUP)
                return 0;
            break;
        case WM_TIMER:
            if (wParam == StackingTimer)
            {
                lookAtStacking();
                return 0;
            }
            break;
        case WM_CLOSE:
            // The form does not close by itself: the default handling would destroy the window,
            // while its lifetime belongs to the form's destructor. Without a handler the request
            // has no effect.
            if (m_events.onCloseRequest)
                m_events.onCloseRequest();
            return 0;
        default:
            break;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    // Windows tells of a window that comes to the front or changes its place in the order
    // (Wine 8 tells of neither); the look every 20 ms covers what no event tells.
    void Win32Form::watchStacking()
    {
        // One hook for each event. A single hook takes a range of event numbers, and one from the
        // first to the second would also report the many events between them.
        for (const DWORD event : {DWORD {EVENT_SYSTEM_FOREGROUND}, DWORD {EVENT_OBJECT_REORDER}})
        {
            HWINEVENTHOOK hook = ::SetWinEventHook(
                    event, event, nullptr, stackingEvent, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
            // A hook that could not be set is left out; the timer still looks.
            if (hook != nullptr)
                m_stackingHooks.push_back(hook);
        }
        ::SetTimer(m_window, StackingTimer, StackingLookMs, nullptr);
        stackingWatchers().push_back(this);
    }

    // Also right for a form that was not watched, as the destructor calls it for every form: there
    // is then nothing to erase, no hook to remove and no timer to stop.
    void Win32Form::unwatchStacking()
    {
        std::erase(stackingWatchers(), this);
        for (HWINEVENTHOOK hook : m_stackingHooks)
            ::UnhookWinEvent(hook);
        m_stackingHooks.clear();
        if (m_window != nullptr)
            ::KillTimer(m_window, StackingTimer);
    }

    // Covered: a shown window of another program lies above this one in the order and meets
    // it. The program's own (its menus, its boxes) lie above it on purpose.
    HWND__ *Win32Form::coveringWindow() const
    {
        RECT own {};
        ::GetWindowRect(m_window, &own);
        const DWORD process = ::GetCurrentProcessId();
        HWND covering = nullptr;
        // Walks upwards from this window to the top of the order. A later find replaces an earlier
        // one, so the answer is the highest of the covering windows.
        for (HWND above = ::GetWindow(m_window, GW_HWNDPREV); above != nullptr; above = ::GetWindow(above, GW_HWNDPREV))
        {
            if ((::IsWindowVisible(above) == 0) || (::IsIconic(above) != 0))
                continue;
            DWORD owner = 0;
            ::GetWindowThreadProcessId(above, &owner);
            RECT other {};
            RECT common {};
            // IntersectRect fails for rectangles that only touch: a window that begins at x 100
            // does not cover one whose right edge is 100.
            if ((owner != process) && (::GetWindowRect(above, &other) != 0)
                    && (::IntersectRect(&common, &own, &other) != 0))
                covering = above;
        }
        return covering;
    }

    // A window kept on top goes back on top when another covers it, unless that one keeps
    // covering it again at once (another program's window kept on top): then the answer
    // waits, as the back-off rule says, and a later look gives it.
    void Win32Form::lookAtStacking()
    {
        if (m_destroying || (m_window == nullptr) || (::IsWindowVisible(m_window) == 0) || m_toolkit.menuOpen())
            return;
        HWND covering = coveringWindow();
        if (covering == nullptr)
            return;
        // The covering window's handle goes along as a plain number, so that the back-off rule can
        // tell one window from another. Nothing follows the handler's call, which may close this
        // form.
        if (m_backoff.answerNow(reinterpret_cast<std::uintptr_t>(covering), toolkit::RaiseBackoff::Clock::now()))
            m_events.onStackingChanged();
    }
}
