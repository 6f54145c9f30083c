#pragma once

#include <cstdint>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/form.h"

struct HDC__;
struct HWND__;

namespace vantrel::win32
{
    class Win32Form;

    // A control that its form draws, in the stacking order of the lightweight controls, and
    // whose mouse events the form hands it.
    class LightPeer : public toolkit::ControlPeer
    {
    public:
        LightPeer(Win32Form &form, const toolkit::ControlSpec &layout);

        const toolkit::PixelRect &rect() const;
        bool contains(int x, int y) const;
        bool handCursor() const;
        // The window's client area is this wide now: a control that fills the window's width
        // reaches its right edge.
        void windowWidthChanged(int clientWidth);
        virtual bool shown() const = 0;
        virtual void paint(HDC__ *dc) = 0;
        // The control that gets the mouse events over it; nullptr: they are the window's.
        virtual toolkit::PointerControl *pointerControl() = 0;

        void update() override;
        void focus() override;

    protected:
        // The control's place changed.
        virtual void moved();

        Win32Form &m_form;
        const toolkit::ControlSpec m_spec;
        toolkit::PixelRect m_rect;
    };

    // A label's text lives in an owner-drawn STATIC child at the label's place, so that other
    // programs (screen readers, tests) read it with WM_GETTEXT. The child lies below every
    // other child window and lets the mouse through to the form; the form draws its part of
    // the client area, pictures below the label included, when the child asks for it.
    class LabelPeer final : public LightPeer
    {
    public:
        LabelPeer(Win32Form &form, toolkit::Label &label, const toolkit::ControlSpec &layout);
        bool shown() const override;
        void paint(HDC__ *dc) override;
        toolkit::PointerControl *pointerControl() override;
        void update() override;
        void moved() override;
        HWND__ *window() const;

    private:
        toolkit::Label &m_label;
        HWND__ *m_window;
    };

    class PicturePeer final : public LightPeer
    {
    public:
        PicturePeer(Win32Form &form, toolkit::Picture &picture, const toolkit::ControlSpec &layout);
        bool shown() const override;
        void paint(HDC__ *dc) override;
        toolkit::PointerControl *pointerControl() override;

    private:
        toolkit::Picture &m_picture;
    };

    // An etched horizontal rule at the top of its place.
    class RulePeer final : public LightPeer
    {
    public:
        RulePeer(Win32Form &form, const toolkit::ControlSpec &layout);
        bool shown() const override;
        void paint(HDC__ *dc) override;
        toolkit::PointerControl *pointerControl() override;
    };

    // A control on a child window of its own. The form passes it the notifications its window
    // sends; its window passes it the keys first. It reports only the user's doings to its
    // control, never the changes the program makes.
    class WindowedPeer : public toolkit::ControlPeer
    {
    public:
        WindowedPeer(Win32Form &form, toolkit::Control &control, HWND__ *window);
        ~WindowedPeer() override;
        WindowedPeer(const WindowedPeer &) = delete;
        WindowedPeer &operator=(const WindowedPeer &) = delete;
        WindowedPeer(WindowedPeer &&) = delete;
        WindowedPeer &operator=(WindowedPeer &&) = delete;

        HWND__ *window() const;
        Win32Form &form() const;
        void focus() override;
        // A WM_COMMAND notification code, or a WM_HSCROLL, from the control's window.
        virtual void command(unsigned code);
        virtual void scrolled();
        // A key down on the control's window; true when the peer took it.
        virtual bool keyDown(std::uintptr_t key);
        // The control acts on this key itself, so its release is not the window's.
        virtual bool usesKey(std::uintptr_t key) const;
        // The control's window receives a message its own procedure does not know; true when
        // the peer took it.
        virtual bool message(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    protected:
        void showAs(bool visible);

        Win32Form &m_form;
        toolkit::Control &m_control;
        HWND__ *m_window;
    };

    class ComboBoxPeer final : public WindowedPeer
    {
    public:
        ComboBoxPeer(Win32Form &form, toolkit::ComboBox &comboBox, const toolkit::ControlSpec &layout);
        void update() override;
        void command(unsigned code) override;

    private:
        toolkit::ComboBox &m_comboBox;
    };

    class SliderPeer final : public WindowedPeer
    {
    public:
        SliderPeer(Win32Form &form, toolkit::Slider &slider, const toolkit::ControlSpec &layout);
        void update() override;
        void scrolled() override;

    private:
        toolkit::Slider &m_slider;
    };

    class ButtonPeer final : public WindowedPeer
    {
    public:
        ButtonPeer(Win32Form &form, toolkit::Button &button, const toolkit::ControlSpec &layout);
        void update() override;
        void command(unsigned code) override;
        // Enter clicks the focused button, as Space does.
        bool keyDown(std::uintptr_t key) override;
        bool usesKey(std::uintptr_t key) const override;

    private:
        toolkit::Button &m_button;
    };

    // A read-only text box of several lines with a vertical scroll bar.
    class TextBoxPeer final : public WindowedPeer
    {
    public:
        TextBoxPeer(Win32Form &form, toolkit::TextBox &textBox, const toolkit::ControlSpec &layout);
        void update() override;

    private:
        toolkit::TextBox &m_textBox;
        std::string m_shownText;
    };

    // A picture box, never shown, whose window receives a callback message: WM_MOUSEMOVE with
    // the notification code in lParam (a tray icon's mouse message). It reports a mouse move
    // whose x in twips is the code times the screen's horizontal twips per pixel.
    class PictureBoxPeer final : public WindowedPeer
    {
    public:
        PictureBoxPeer(Win32Form &form, toolkit::PictureBox &pictureBox, const toolkit::ControlSpec &layout);
        void update() override;
        bool message(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

    private:
        toolkit::PictureBox &m_pictureBox;
    };
}
