#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/raise_backoff.h"
#include "toolkit/tab_order.h"

struct HDC__;
struct HWINEVENTHOOK__;
struct HWND__;

namespace vantrel::win32
{
    class LightPeer;
    class WindowedPeer;
    class Win32Toolkit;

    // A window of the Windows toolkit: a top-level window with the controls of its layout.
    // Labels, pictures and rules are lightweight controls: the form draws them in their
    // stacking order and gives them the mouse events over them (a label's text lives in a
    // window of its own that the form draws, for other programs to read). Lists, the slider,
    // buttons, the text box and picture boxes are real child windows, which always lie above
    // the lightweight controls. Controls that fill the window's width follow it when the
    // window is resized.
    class Win32Form final : public toolkit::Form
    {
    public:
        Win32Form(Win32Toolkit &toolkit, const toolkit::FormSpec &layout, toolkit::FormEvents events);
        ~Win32Form() override;
        Win32Form(const Win32Form &) = delete;
        Win32Form &operator=(const Win32Form &) = delete;
        Win32Form(Win32Form &&) = delete;
        Win32Form &operator=(Win32Form &&) = delete;

        winapi::Handle handle() const override;
        winapi::Handle iconHandle() const override;
        const std::string &caption() const override;
        void setCaption(const std::string &caption) override;
        void setCaption(const std::string &caption, const std::string &title) override;
        bool visible() const override;
        void show() override;
        void hide() override;
        void bringToFront() override;
        toolkit::PixelRect geometry() const override;
        toolkit::PixelRect frameGeometry() const override;
        void move(int x, int y) override;
        int textWidth(const std::string &text) const override;

        void addLabel(toolkit::Label &label, const toolkit::ControlSpec &layout) override;
        void addPicture(toolkit::Picture &picture, const toolkit::ControlSpec &layout) override;
        void addPictureBox(toolkit::PictureBox &pictureBox, const toolkit::ControlSpec &layout) override;
        void addComboBox(toolkit::ComboBox &comboBox, const toolkit::ControlSpec &layout) override;
        void addSlider(toolkit::Slider &slider, const toolkit::ControlSpec &layout) override;
        void addButton(toolkit::Button &button, const toolkit::ControlSpec &layout) override;
        void addTextBox(toolkit::TextBox &textBox, const toolkit::ControlSpec &layout) override;
        void addRule(const toolkit::ControlSpec &layout) override;

        HWND__ *window() const;
        Win32Toolkit &toolkit() const;
        // The window's own font, which controls without a font of their own use.
        const toolkit::Font &font() const;
        // A control's place in the client area, in pixels.
        toolkit::PixelRect place(const toolkit::TwipsRect &rect) const;
        // Draws the part of the window where a lightweight control lies afresh.
        void invalidate(const toolkit::PixelRect &rect);
        // The keyboard focus moves on from this control, in the tab order.
        void focusNext(HWND__ *from, bool backwards);
        // This control took the keyboard focus; it gets it back when the window is activated.
        void focusTaken(HWND__ *control);
        // This control is losing the keyboard focus.
        void focusLost(HWND__ *control);
        // A key was released on the window or on a control that has no use for it (the key
        // message's lParam); the window's key handler gets it.
        void keyReleased(std::uintptr_t key, std::intptr_t lParam);

        // For the window procedure.
        std::intptr_t handleMessage(HWND__ *window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
        // For the hook of the system's window events: the stacking order may have changed.
        void lookAtStacking();

    private:
        // A control out of sight whose focus the window shows as a focus rectangle.
        struct FocusShown
        {
            HWND__ *control;
            toolkit::PixelRect place;
        };

        void addWindowed(
                std::unique_ptr<WindowedPeer> peer, toolkit::Control &control, const toolkit::ControlSpec &layout);
        void addLight(std::unique_ptr<LightPeer> peer);
        void paint();
        void paintPart(HDC__ *target, int left, int top, int width, int height, int targetX, int targetY);
        void paintControls(HDC__ *dc);
        void focusChanged(HWND__ *control);
        void widthChanged(int clientWidth);
        LightPeer *lightAt(int x, int y) const;
        WindowedPeer *windowedPeer(HWND__ *window) const;
        std::intptr_t mouseButton(unsigned message, int x, int y);
        int keyShift(std::intptr_t lParam) const;
        void watchStacking();
        void unwatchStacking();
        HWND__ *coveringWindow() const;

        Win32Toolkit &m_toolkit;
        toolkit::FormSpec m_spec;
        toolkit::FormEvents m_events;
        toolkit::ScreenMetrics m_screen;
        std::string m_caption;
        // The controls' peers live until the window is gone.
        std::vector<std::unique_ptr<LightPeer>> m_lights;   // bottom of the stacking order first
        std::vector<std::unique_ptr<WindowedPeer>> m_windowed;
        std::vector<HWND__ *> m_windowedFillingWidth;
        toolkit::TabOrder<HWND__ *> m_tabOrder;
        std::vector<FocusShown> m_focusShown;
        HWND__ *m_focus = nullptr;
        // The lightweight control a mouse button was pressed on: it gets the moves and the
        // release until the last button is up.
        LightPeer *m_pressed = nullptr;
        unsigned m_buttonsDown = 0;
        bool m_destroying = false;
        HWND__ *m_window = nullptr;
        // A borderless window answers another window that comes to lie over it, told by the
        // system's window events and, where they do not come, by a look every 20 ms.
        std::vector<HWINEVENTHOOK__ *> m_stackingHooks;
        toolkit::RaiseBackoff m_backoff;
    };
}
