#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/geometry.h"
#include "winapi/records.h"

namespace vantrel::toolkit
{
    // A face and a size in points; no face: the window's own font.
    struct Font
    {
        const char *face = nullptr;
        double points = 0;
    };

    inline constexpr const char *Arial = "Arial";
    inline constexpr const char *MsSansSerif = "MS Sans Serif";

    enum class Alignment
    {
        Left,
        Centre,     // centred across and down
        TopCentre   // centred across, from the top
    };

    // The stored pictures.
    enum class PictureId
    {
        None,
        ProgramIcon,
        WhiteBar,
        BlueBar,
        Logo,
        Photo
    };

    // One row of a window's layout table: where a control lies and how it looks.
    struct ControlSpec
    {
        const char *name = "";
        TwipsRect rect {};
        Font font {};
        Alignment alignment = Alignment::Left;
        bool wordWrap = false;
        bool border = false;   // a flat single-line border
        bool opaque = false;   // a label that paints its background colour
        PictureId picture = PictureId::None;
        bool stretch = false;             // the picture fills the control
        int tabIndex = -1;                // the keyboard focus moves in this order; -1: takes no focus
        const char *labelFor = nullptr;   // a label that names the control of this name
        bool handCursor = false;          // a picture that acts as a button
        bool fillsWidth = false;          // keeps the window's width when the window is resized
        const char *accessibleName = nullptr;
        const char *accessibleDescription = nullptr;
        // A control that lies out of sight shows that it has the keyboard focus with a focus
        // rectangle here, in the window's client area.
        std::optional<TwipsRect> focusShownAt {};
    };

    enum class FormStyle
    {
        Hidden,            // never shown
        FixedToolWindow,   // a narrow title bar, not resizable, no minimise or maximise box, no taskbar button
        // No frame, above all other windows, shown without taking the focus, on every workspace;
        // a window manager moves it but is asked not to iconify or hide it, and where it still
        // does, the window is shown again when the toolkit reports the change.
        Borderless
    };

    struct FormSpec
    {
        const char *name = "";
        FormStyle style = FormStyle::FixedToolWindow;
        std::string caption {};
        TwipsRect design {};   // the design-time place and the client area's size
        Font font {};
        bool programIcon = false;
        std::optional<Colour> backColour {};
        const char *accessibleName = nullptr;
    };

    // Key codes and shift states as the key handlers take them.
    inline constexpr int KeyEscape = 27;
    inline constexpr int KeyF4 = 115;
    inline constexpr int KeyF10 = 121;
    inline constexpr int KeyMenu = 93;   // the context-menu key (Windows' VK_APPS)
    inline constexpr int ShiftMask = 1;
    inline constexpr int CtrlMask = 2;
    inline constexpr int AltMask = 4;

    // The window-level events a form reports; any handler may be empty.
    struct FormEvents
    {
        // The pointer moved over the window's own background.
        std::function<void()> onMouseMove;
        std::function<void(int keyCode, int shift)> onKeyUp;
        // The title bar's close or the window manager asked to close the window; it stays
        // unless the handler hides or unloads it.
        std::function<void()> onCloseRequest;
        // The window manager's frame became known, so the outer size is now the real one.
        std::function<void()> onFrameKnown;
        // The window system reported a change that may have put another window above this one,
        // or hidden it (the window manager iconified it, say): a window kept on top looks at its
        // place again. It comes from the event loop, after the change; toolkits that cannot tell
        // never send it. Only a borderless window gets it.
        std::function<void()> onStackingChanged;
        // The window manager, or the user through it (Alt+drag, the window menu's Move), or
        // another program put the window at a place the program did not ask for; the client
        // area's place now. Only a borderless window gets it.
        std::function<void(PixelRect client)> onMovedByOthers;
    };

    // A top-level window of a toolkit.
    class Form
    {
    public:
        Form() = default;
        Form(const Form &) = delete;
        Form &operator=(const Form &) = delete;
        Form(Form &&) = delete;
        Form &operator=(Form &&) = delete;
        virtual ~Form() = default;

        // The window's handle, as the Windows calls take it, and that of its icon.
        virtual winapi::Handle handle() const = 0;
        virtual winapi::Handle iconHandle() const = 0;

        virtual const std::string &caption() const = 0;
        virtual void setCaption(const std::string &caption) = 0;
        // The caption as other windows read it, and the title bar's text: the same words with
        // direction marks that only the eye needs.
        virtual void setCaption(const std::string &caption, const std::string &title) = 0;

        virtual bool visible() const = 0;
        virtual void show() = 0;
        virtual void hide() = 0;
        // Shows the window on top of the others and gives it the keyboard focus; a window that
        // the window manager iconified (some offer that whatever the window asks) is restored.
        virtual void bringToFront() = 0;

        // The client area and the whole window with its frame, on screen, in pixels.
        virtual PixelRect geometry() const = 0;
        virtual PixelRect frameGeometry() const = 0;
        // Moves the window's outer top-left corner.
        virtual void move(int x, int y) = 0;
        // The width in pixels of one line of text as the window's labels draw it in the window's
        // own font.
        virtual int textWidth(const std::string &text) const = 0;

        // The controls, added in stacking order: each lies above those added before it.
        virtual void addLabel(Label &label, const ControlSpec &layout) = 0;
        virtual void addPicture(Picture &picture, const ControlSpec &layout) = 0;
        virtual void addPictureBox(PictureBox &pictureBox, const ControlSpec &layout) = 0;
        virtual void addComboBox(ComboBox &comboBox, const ControlSpec &layout) = 0;
        virtual void addSlider(Slider &slider, const ControlSpec &layout) = 0;
        virtual void addButton(Button &button, const ControlSpec &layout) = 0;
        virtual void addTextBox(TextBox &textBox, const ControlSpec &layout) = 0;
        // A horizontal rule at the rect's top, across its width.
        virtual void addRule(const ControlSpec &layout) = 0;
    };
}
