#include "win32/win32_controls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/line_breaks.h"
#include "win32/wide_text.h"
#include "win32/win32_form.h"
#include "win32/win32_toolkit.h"

#include "win32/windows_headers.h"

namespace vantrel::win32
{
    namespace
    {
        constexpr const wchar_t *PictureBoxClass = L"VantrelPictureBox";
        // Windows knows a subclass by its procedure and this number together, so setting and
        // removing it must use the same pair.
        constexpr UINT_PTR SubclassId = 1;
        // The picture of the program icon at 96 dots per inch.
        constexpr int IconPixels = 32;

        RECT toRect(const toolkit::PixelRect &rect)
        {
            // The right and bottom edges lie just outside the rectangle: x 10 and width 5 give a
            // right edge of 15.
            return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
        }

        COLORREF toColorRef(toolkit::Colour colour)
        {
            return RGB(colour.red, colour.green, colour.blue);
        }

        // Keys and focus for every control window; the rest goes to the peer, then to the
        // control's own procedure.
        LRESULT CALLBACK controlProcedure(
                HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR data)
        {
            auto *peer = fromInteger<WindowedPeer *>(data);
            const Win32Toolkit::Handling handling(peer->form().toolkit());
            switch (message)
            {
            case WM_KEYDOWN:
                if (wParam == VK_TAB)
                {
                    peer->form().focusNext(window, ::GetKeyState(VK_SHIFT) < 0);
                    return 0;
                }
                if (peer->keyDown(wParam))
                    return 0;
                break;
            case WM_CHAR:
                if ((wParam == '\t') || (wParam == '\r'))
                    return 0;
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
            {
                // A key the control has no use for goes on to its window, as Escape does.
                const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
                if (!peer->usesKey(wParam))
                    peer->form().keyReleased(wParam, lParam);
                return result;
            }
            case WM_SETFOCUS:
                peer->form().focusTaken(window);
                break;
            case WM_KILLFOCUS:
                peer->form().focusLost(window);
                break;
            case WM_NCDESTROY:
                ::RemoveWindowSubclass(window, controlProcedure, SubclassId);
                break;
            default:
                if (peer->message(message, wParam, lParam))
                    return 0;
                break;
            }
            return ::DefSubclassProc(window, message, wParam, lParam);
        }

        // Child windows of wide text, as their form.
        HWND createChild(Win32Form &form, const wchar_t *windowClass, DWORD style, DWORD extendedStyle,
                const std::string &text, const toolkit::PixelRect &rect)
        {
            return ::CreateWindowExW(extendedStyle, windowClass, wide(text).c_str(), WS_CHILD | WS_CLIPSIBLINGS | style,
                    rect.x, rect.y, rect.width, rect.height, form.window(), nullptr, form.toolkit().instance(),
                    nullptr);
        }

        const wchar_t *pictureBoxClass(HINSTANCE instance)
        {
            WNDCLASSEXW windowClass {};
            windowClass.cbSize = sizeof(windowClass);
            if (::GetClassInfoExW(instance, PictureBoxClass, &windowClass) == 0)
            {
                windowClass.lpfnWndProc = ::DefWindowProcW;
                windowClass.hInstance = instance;
                windowClass.lpszClassName = PictureBoxClass;
                ::RegisterClassExW(&windowClass);
            }
            return PictureBoxClass;
        }

        std::wstring windowText(HWND window)
        {
            std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
            text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
            return text;
        }

        // A picture at its own size, which grows with the screen's dots per inch.
        int scaled(int pixels, int dotsPerInch)
        {
            // Rounds to the nearest pixel: at 120 dots per inch 32 pixels become 40, and 15 become
            // 19 (from 18.75).
            return static_cast<int>(std::lround(pixels * dotsPerInch / 96.0));
        }
    }

    // The place in pixels is worked out once, here; painting, hit testing and invalidating all
    // rely on it.
    LightPeer::LightPeer(Win32Form &form, const toolkit::ControlSpec &layout)
        : m_form {form}
        , m_spec {layout}
        , m_rect {form.place(layout.rect)}
    { }

    const toolkit::PixelRect &LightPeer::rect() const
    {
        return m_rect;
    }

    bool LightPeer::contains(int x, int y) const
    {
        // The left and top edges belong to the control, the right and bottom ones do not, so of
        // two controls side by side just one claims a point on their common edge.
        return (x >= m_rect.x) && (x < m_rect.x + m_rect.width) && (y >= m_rect.y) && (y < m_rect.y + m_rect.height);
    }

    bool LightPeer::handCursor() const
    {
        return m_spec.handCursor;
    }

    void LightPeer::update()
    {
        // With no window to change, the peer has its place on the form repainted, and paint then
        // reads the model's current state.
        m_form.invalidate(m_rect);
    }

    void LightPeer::windowWidthChanged(int clientWidth)
    {
        if (!m_spec.fillsWidth)
            return;
        m_rect.width = std::max(clientWidth - m_rect.x, 0);
        moved();
        m_form.invalidate(m_rect);
    }

    void LightPeer::moved()
    { }

    // A light control has no window that could take the keyboard focus.
    void LightPeer::focus()
    { }

    // The STATIC class gives no hit to the mouse (HTTRANSPARENT) without SS_NOTIFY.
    LabelPeer::LabelPeer(Win32Form &form, toolkit::Label &label, const toolkit::ControlSpec &layout)
        : LightPeer {form, layout}
        , m_label {label}
        , m_window {createChild(form, WC_STATICW, SS_OWNERDRAW | (label.visible() ? WS_VISIBLE : 0), 0,
                  toolkit::withLineBreaks(label.caption(), "\r\n"), m_rect)}
    {
        ::SetWindowPos(m_window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    HWND__ *LabelPeer::window() const
    {
        return m_window;
    }

    void LabelPeer::update()
    {
        const std::wstring text = wide(toolkit::withLineBreaks(m_label.caption(), "\r\n"));
        if (windowText(m_window) != text)
            ::SetWindowTextW(m_window, text.c_str());
        const bool shown = (::GetWindowLongPtrW(m_window, GWL_STYLE) & WS_VISIBLE) != 0;
        if (shown != m_label.visible())
            ::ShowWindow(m_window, m_label.visible() ? SW_SHOWNA : SW_HIDE);
        LightPeer::update();
    }

    // Before the place is drawn afresh, so that the label's window draws all of it.
    void LabelPeer::moved()
    {
        ::MoveWindow(m_window, m_rect.x, m_rect.y, m_rect.width, m_rect.height, FALSE);
    }

    bool LabelPeer::shown() const
    {
        return m_label.visible();
    }

    void LabelPeer::paint(HDC__ *dc)
    {
        RECT area = toRect(m_rect);
        if (m_spec.opaque)
        {
            HBRUSH brush = ::CreateSolidBrush(toColorRef(m_label.backColour()));
            ::FillRect(dc, &area, brush);
            ::DeleteObject(brush);
        }
        if (m_spec.border)
        {
            ::FrameRect(dc, &area, ::GetSysColorBrush(COLOR_WINDOWFRAME));
            ::InflateRect(&area, -1, -1);
        }
        // Exactly the text that other programs read from the label's window.
        const std::wstring text = windowText(m_window);
        if (text.empty())
            return;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, toColorRef(toolkit::labelTextColour(m_label, m_form.toolkit())));
        HGDIOBJ previous = ::SelectObject(dc, m_form.toolkit().font(m_spec.font, m_form.font()));
        // Outside text (a path, a volume label) is drawn as it is: no & is a mnemonic.
        UINT flags = DT_NOPREFIX | ((m_spec.alignment == toolkit::Alignment::Left) ? DT_LEFT : DT_CENTER)
                | (m_spec.wordWrap ? DT_WORDBREAK : DT_SINGLELINE);
        if (m_spec.alignment != toolkit::Alignment::TopCentre)
        {
            // Centred down: the lines' height, then as much room above them as below.
            RECT measured = area;
            ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
            const LONG spare = (area.bottom - area.top) - (measured.bottom - measured.top);
            if (spare > 0)
                area.top += spare / 2;
        }
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, flags);
        ::SelectObject(dc, previous);
    }

    toolkit::PointerControl *LabelPeer::pointerControl()
    {
        return &m_label;
    }

    PicturePeer::PicturePeer(Win32Form &form, toolkit::Picture &picture, const toolkit::ControlSpec &layout)
        : LightPeer {form, layout}
        , m_picture {picture}
    { }

    bool PicturePeer::shown() const
    {
        return m_picture.visible();
    }

    void PicturePeer::paint(HDC__ *dc)
    {
        Win32Toolkit &toolkit = m_form.toolkit();
        if (m_spec.picture == toolkit::PictureId::ProgramIcon)
        {
            // At 144 dots per inch the size is 48. The icon gets this size whatever the layout's
            // width and height are, and it is not clipped to them.
            const int size = scaled(IconPixels, toolkit.dotsPerInch());
            ::DrawIconEx(dc, m_rect.x, m_rect.y, toolkit.programIcon(size), size, size, 0, nullptr, DI_NORMAL);
            return;
        }
        HBITMAP bitmap = toolkit.picture(m_spec.picture);
        BITMAP info {};
        // Without a bitmap or its dimensions there is nothing to draw, and the place stays as it
        // is.
        if ((bitmap == nullptr) || (::GetObjectA(bitmap, sizeof(info), &info) == 0))
            return;
        // A stretched picture fills its place; another keeps its own size, cut at its place.
        const int width = m_spec.stretch ? m_rect.width : scaled(info.bmWidth, toolkit.dotsPerInch());
        const int height = m_spec.stretch ? m_rect.height : scaled(info.bmHeight, toolkit.dotsPerInch());
        // Restoring this state at the end undoes the clipping, the stretch mode and the brush
        // origin together, so they do not affect controls painted later.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, m_rect.x, m_rect.y, m_rect.x + m_rect.width, m_rect.y + m_rect.height);
        // A bitmap can be copied from only while it is selected into a memory device context. It
        // must be out of that context again before the context is deleted, and it stays the
        // toolkit's: it is not deleted here.
        HDC source = ::CreateCompatibleDC(dc);
        HGDIOBJ previous = ::SelectObject(source, bitmap);
        // A picture already at its target size is copied pixel for pixel. Otherwise HALFTONE
        // averages the source pixels, and Windows requires the brush origin to be set after
        // choosing that mode.
        if ((width == info.bmWidth) && (height == info.bmHeight))
        {
            ::BitBlt(dc, m_rect.x, m_rect.y, width, height, source, 0, 0, SRCCOPY);
        }
        else
        {
            ::SetStretchBltMode(dc, HALFTONE);
            ::SetBrushOrgEx(dc, 0, 0, nullptr);
            ::StretchBlt(dc, m_rect.x, m_rect.y, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        }
        ::SelectObject(source, previous);
        ::DeleteDC(source);
        ::RestoreDC(dc, saved);
    }

    toolkit::PointerControl *PicturePeer::pointerControl()
    {
        return &m_picture;
    }

    RulePeer::RulePeer(Win32Form &form, const toolkit::ControlSpec &layout)
        : LightPeer {form, layout}
    { }

    bool RulePeer::shown() const
    {
        return true;
    }

    void RulePeer::paint(HDC__ *dc)
    {
        // An etched edge is two pixels thick, so the rectangle takes one row above the rule's y
        // and one from it. The layout's height plays no part.
        RECT line {m_rect.x, m_rect.y - 1, m_rect.x + m_rect.width, m_rect.y + 1};
        ::DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    }

    toolkit::PointerControl *RulePeer::pointerControl()
    {
        // A rule has no model control that could take the pointer.
        return nullptr;
    }

    WindowedPeer::WindowedPeer(Win32Form &form, toolkit::Control &control, HWND__ *window)
        : m_form {form}
        , m_control {control}
        , m_window {window}
    {
        // The window was created before this constructor ran, so the messages of its creation did
        // not pass through controlProcedure. From here on this object's address is in use by
        // Windows, and the peer must stay where it is.
        if (m_window != nullptr)
            ::SetWindowSubclass(m_window, controlProcedure, SubclassId, reinterpret_cast<DWORD_PTR>(this));
    }

    WindowedPeer::~WindowedPeer()
    {
        // The window may have been destroyed already, and WM_NCDESTROY has then removed the
        // subclass. If it still exists, it must lose its pointer to this peer now; the window
        // itself is not destroyed here.
        if (::IsWindow(m_window) != 0)
            ::RemoveWindowSubclass(m_window, controlProcedure, SubclassId);
    }

    HWND__ *WindowedPeer::window() const
    {
        return m_window;
    }

    Win32Form &WindowedPeer::form() const
    {
        return m_form;
    }

    void WindowedPeer::focus()
    {
        ::SetFocus(m_window);
    }

    void WindowedPeer::command(unsigned /*code*/)
    { }

    void WindowedPeer::scrolled()
    { }

    bool WindowedPeer::keyDown(std::uintptr_t /*key*/)
    {
        // False lets the key go on to the control's own procedure.
        return false;
    }

    bool WindowedPeer::usesKey(std::uintptr_t /*key*/) const
    {
        // By default the form is told of any key released in the control.
        return false;
    }

    bool WindowedPeer::message(unsigned /*message*/, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/)
    {
        return false;
    }

    // The window's own visibility: a control of a hidden form is not visible on screen either.
    void WindowedPeer::showAs(bool visible)
    {
        // IsWindowVisible would say no for any child of a form not yet shown. A control to be
        // hidden would then count as hidden already and appear together with the form.
        const bool shown = (::GetWindowLongPtrA(m_window, GWL_STYLE) & WS_VISIBLE) != 0;
        if (shown != visible)
            ::ShowWindow(m_window, visible ? SW_SHOWNA : SW_HIDE);
    }

    ComboBoxPeer::ComboBoxPeer(Win32Form &form, toolkit::ComboBox &comboBox, const toolkit::ControlSpec &layout)
        : WindowedPeer {form, comboBox,
                // The window's height includes the list that drops down: room for ten entries.
                createChild(form, WC_COMBOBOXW,
                        WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0, "",
                        [&] {
                            toolkit::PixelRect rect = form.place(layout.rect);
                            rect.height *= 10;
                            return rect;
                        }())}
        , m_comboBox {comboBox}
    {
        ::SendMessageA(
                m_window, WM_SETFONT, reinterpret_cast<WPARAM>(form.toolkit().font(layout.font, form.font())), FALSE);
    }

    void ComboBoxPeer::update()
    {
        toolkit::bringInStep(m_comboBox, *this);
        showAs(m_comboBox.visible());
    }

    std::vector<std::string> ComboBoxPeer::shownItems() const
    {
        const auto count = std::max<LRESULT>(::SendMessageW(m_window, CB_GETCOUNT, 0, 0), 0);
        std::vector<std::string> items;
        items.reserve(static_cast<std::size_t>(count));
        for (LRESULT i = 0; i < count; ++i)
        {
            const auto length = std::max<LRESULT>(::SendMessageW(m_window, CB_GETLBTEXTLEN, i, 0), 0);
            std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
            ::SendMessageW(m_window, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(shown.data()));
            shown.resize(static_cast<std::size_t>(length));
            items.push_back(utf8(shown));
        }
        return items;
    }

    // Neither filling the list nor selecting an entry from here tells the control's owner: only
    // the user's choices come back as CBN_SELCHANGE.
    void ComboBoxPeer::showItems(const std::vector<std::string> &items)
    {
        ::SendMessageW(m_window, CB_RESETCONTENT, 0, 0);
        for (const std::string &item : items)
            ::SendMessageW(m_window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
    }

    int ComboBoxPeer::shownSelection() const
    {
        return static_cast<int>(::SendMessageW(m_window, CB_GETCURSEL, 0, 0));
    }

    void ComboBoxPeer::showSelection(int index)
    {
        ::SendMessageW(m_window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }

    void ComboBoxPeer::command(unsigned code)
    {
        // The control has already made the new selection when this notice comes, so its index can
        // be read back. CBN_DROPDOWN comes just before the list opens, early enough for entries
        // changed by dropDown to show.
        if (code == CBN_SELCHANGE)
            m_comboBox.userSelected(static_cast<int>(::SendMessageA(m_window, CB_GETCURSEL, 0, 0)));
        else if (code == CBN_DROPDOWN)
            m_comboBox.dropDown();
    }

    SliderPeer::SliderPeer(Win32Form &form, toolkit::Slider &slider, const toolkit::ControlSpec &layout)
        : WindowedPeer {form, slider,
                createChild(form, TRACKBAR_CLASSW, WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM, 0,
                        "", form.place(layout.rect))}
        , m_slider {slider}
    {
        ::SendMessageA(m_window, TBM_SETRANGE, FALSE, MAKELPARAM(slider.minimum(), slider.maximum()));
        ::SendMessageA(m_window, TBM_SETLINESIZE, 0, slider.smallChange());
        ::SendMessageA(m_window, TBM_SETPAGESIZE, 0, slider.largeChange());
        ::SendMessageA(m_window, TBM_SETPOS, TRUE, slider.value());
    }

    void SliderPeer::update()
    {
        // When the change came from the thumb itself, the two already agree and the thumb is not
        // moved again.
        if (::SendMessageA(m_window, TBM_GETPOS, 0, 0) != m_slider.value())
            ::SendMessageA(m_window, TBM_SETPOS, TRUE, m_slider.value());
        showAs(m_slider.visible());
    }

    // Every move of the thumb, the mouse's and the keys' alike, while it moves and at its end.
    void SliderPeer::scrolled()
    {
        // The position is read from the control and not from the scroll message, so dragging,
        // paging and key steps all take the same path.
        m_slider.setValue(static_cast<int>(::SendMessageA(m_window, TBM_GETPOS, 0, 0)));
    }

    ButtonPeer::ButtonPeer(Win32Form &form, toolkit::Button &button, const toolkit::ControlSpec &layout)
        : WindowedPeer {form, button,
                createChild(form, WC_BUTTONW, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, button.caption(),
                        form.place(layout.rect))}
        , m_button {button}
    {
        ::SendMessageA(
                m_window, WM_SETFONT, reinterpret_cast<WPARAM>(form.toolkit().font(layout.font, form.font())), FALSE);
    }

    void ButtonPeer::update()
    {
        const std::wstring caption = wide(m_button.caption());
        if (windowText(m_window) != caption)
            ::SetWindowTextW(m_window, caption.c_str());
        showAs(m_button.visible());
    }

    void ButtonPeer::command(unsigned code)
    {
        if (code == BN_CLICKED)
            m_button.click();
    }

    bool ButtonPeer::usesKey(std::uintptr_t key) const
    {
        // Space clicks through the button's own procedure and Return through keyDown, so the
        // release of either key is not passed on to the form.
        return (key == VK_SPACE) || (key == VK_RETURN);
    }

    bool ButtonPeer::keyDown(std::uintptr_t key)
    {
        // A push button answers Space by itself but not Return, so Return clicks it here. True
        // then keeps the key from the button's own procedure.
        if (key != VK_RETURN)
            return false;
        m_button.click();
        return true;
    }

    TextBoxPeer::TextBoxPeer(Win32Form &form, toolkit::TextBox &textBox, const toolkit::ControlSpec &layout)
        : WindowedPeer {form, textBox,
                createChild(form, WC_EDITW,
                        WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                        WS_EX_CLIENTEDGE, "", form.place(layout.rect))}
        , m_textBox {textBox}
    {
        ::SendMessageA(
                m_window, WM_SETFONT, reinterpret_cast<WPARAM>(form.toolkit().font(layout.font, form.font())), FALSE);
    }

    void TextBoxPeer::update()
    {
        // The window keeps the text with its own line breaks: compare with what it was given.
        if (m_textBox.text() != m_shownText)
        {
            m_shownText = m_textBox.text();
            ::SetWindowTextW(m_window, wide(toolkit::withLineBreaks(m_shownText, "\r\n")).c_str());
        }
        showAs(m_textBox.visible());
    }

    // The style lacks WS_VISIBLE and update does nothing, so this peer never shows the window. It
    // serves as a handle that messages can be sent to.
    PictureBoxPeer::PictureBoxPeer(Win32Form &form, toolkit::PictureBox &pictureBox, const toolkit::ControlSpec &layout)
        : WindowedPeer {form, pictureBox,
                createChild(form, pictureBoxClass(form.toolkit().instance()), 0, 0, "", form.place(layout.rect))}
        , m_pictureBox {pictureBox}
    {
        // The model gets the window's handle as a plain value; the window itself still belongs to
        // the form.
        m_pictureBox.setHandle(reinterpret_cast<winapi::Handle>(m_window));
    }

    void PictureBoxPeer::update()
    { }

    bool PictureBoxPeer::message(unsigned message, std::uintptr_t /*wParam*/, std::intptr_t lParam)
    {
        if (message != WM_MOUSEMOVE)
            return false;
        // The parameter is taken as one 32-bit number, not split into x and y as for an ordinary
        // mouse move.
        const auto code = static_cast<std::int32_t>(lParam);
        // The model expects the number in twips: at 15 twips per pixel a code of 100 arrives as
        // 1500. Whoever reads it there has to divide by the same factor.
        m_pictureBox.mouseMove(static_cast<double>(code) * m_form.toolkit().screen().twipsPerPixelX);
        return true;
    }
}
