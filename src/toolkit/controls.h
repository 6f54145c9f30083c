#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/geometry.h"
#include "winapi/records.h"

namespace vantrel::toolkit
{
    // Mouse buttons, with the codes the mouse handlers take.
    enum class MouseButton
    {
        None = 0,
        Left = 1,
        Right = 2,
        Middle = 4
    };

    // A toolkit's side of one control. It is told whenever the control's state changes and
    // brings the window system's control in line with it; it reports the user's events to
    // the control.
    class ControlPeer
    {
    public:
        ControlPeer() = default;
        ControlPeer(const ControlPeer &) = delete;
        ControlPeer &operator=(const ControlPeer &) = delete;
        ControlPeer(ControlPeer &&) = delete;
        ControlPeer &operator=(ControlPeer &&) = delete;
        virtual ~ControlPeer() = default;

        virtual void update() = 0;
        virtual void focus() = 0;
    };

    // A control's state, in plain C++: the windows' behaviour reads and writes it here, and a
    // toolkit shows it. A control that no toolkit shows is plain state that works the same.
    class Control
    {
    public:
        Control() = default;
        Control(const Control &) = delete;
        Control &operator=(const Control &) = delete;
        Control(Control &&) = delete;
        Control &operator=(Control &&) = delete;
        virtual ~Control();

        bool visible() const;
        void setVisible(bool visible);
        // Moves the keyboard focus to the control, where a toolkit shows it.
        void setFocus();

        // For the toolkit that shows the control (nullptr: shown by none).
        void attach(ControlPeer *peer);

    protected:
        void changed();

    private:
        ControlPeer *m_peer = nullptr;
        bool m_visible = true;
    };

    // A control with the mouse handlers of a label or a picture. A toolkit reports the events;
    // any handler may be empty.
    class PointerControl : public Control
    {
    public:
        std::function<void(MouseButton button)> onMouseDown;
        std::function<void()> onMouseMove;
        std::function<void(MouseButton button)> onMouseUp;
        std::function<void()> onClick;
        std::function<void()> onDblClick;

        void mouseDown(MouseButton button);
        void mouseMove();
        // A release; over the control, the left button's release is also a click.
        void mouseUp(MouseButton button, bool overControl);
        // The double-click is the left button's: with another button it is only a second press.
        void doubleClick(MouseButton button);
    };

    class Label final : public PointerControl
    {
    public:
        const std::string &caption() const;
        void setCaption(std::string_view caption);
        // None until the program sets one: the label is then drawn in the system's colour for
        // text on the window's face (see labelTextColour).
        std::optional<Colour> textColour() const;
        void setTextColour(Colour colour);
        Colour backColour() const;
        void setBackColour(Colour colour);

    private:
        std::string m_caption;
        std::optional<Colour> m_textColour;
        Colour m_backColour {255, 255, 255};
    };

    // A stored picture; what it shows is part of its layout.
    class Picture final : public PointerControl
    { };

    // A picture box whose window receives a tray icon's callback message: the toolkit reports
    // it as a mouse move whose x, in twips, is the notification code times the screen's
    // horizontal twips per pixel.
    class PictureBox final : public Control
    {
    public:
        std::function<void(double x)> onMouseMove;

        winapi::Handle handle() const;
        void setHandle(winapi::Handle handle);
        void mouseMove(double x);

    private:
        winapi::Handle m_handle = 0;
    };

    // A pick-only drop-down list: its text is always one of its entries, or empty.
    class ComboBox final : public Control
    {
    public:
        // The selected entry changed, by the user or by the program.
        std::function<void()> onClick;
        // The list is about to drop down.
        std::function<void()> onDropDown;

        const std::vector<std::string> &items() const;
        void addItem(std::string item);
        // Replaces the entries and selects one (-1: none), without the selection handling.
        void setItems(std::vector<std::string> items, int selected);
        int listIndex() const;
        // Selects an entry (-1: none); the selection handling runs when the selection changes.
        void setListIndex(int index);
        // The selected entry's text.
        const std::string &text() const;
        // Selects the entry with exactly these words; a text that is no entry changes nothing.
        void setText(std::string_view text);

        // For the toolkit: the user chose an entry, or the list is about to open.
        void userSelected(int index);
        void dropDown();

    private:
        std::vector<std::string> m_items;
        int m_index = -1;
    };

    // A toolkit's own drop-down list, as far as bringing it into step with a ComboBox needs it.
    class ShownList
    {
    public:
        ShownList() = default;
        ShownList(const ShownList &) = delete;
        ShownList &operator=(const ShownList &) = delete;
        ShownList(ShownList &&) = delete;
        ShownList &operator=(ShownList &&) = delete;
        virtual ~ShownList() = default;

        virtual std::vector<std::string> shownItems() const = 0;
        // Replaces the entries, without telling the list's owner of a choice.
        virtual void showItems(const std::vector<std::string> &items) = 0;
        virtual int shownSelection() const = 0;
        // Selects an entry (-1: none), without telling the list's owner of a choice.
        virtual void showSelection(int index) = 0;
    };

    // Brings a toolkit's list into step with the combo box: it is refilled only when its entries
    // differ and reselected only when its selection does, since a refill closes a list the user
    // has open and loses the place in it.
    void bringInStep(const ComboBox &comboBox, ShownList &shown);

    class Slider final : public Control
    {
    public:
        // The position changed, by the user or by the program.
        std::function<void()> onChange;

        Slider(int minimum, int maximum, int smallChange, int largeChange);

        int minimum() const;
        int maximum() const;
        int smallChange() const;
        int largeChange() const;
        int value() const;
        void setValue(int value);

    private:
        int m_minimum;
        int m_maximum;
        int m_smallChange;
        int m_largeChange;
        int m_value;
    };

    class Button final : public Control
    {
    public:
        std::function<void()> onClick;

        const std::string &caption() const;
        void setCaption(std::string_view caption);
        void click();

    private:
        std::string m_caption;
    };

    // A multi-line text box, read-only.
    class TextBox final : public Control
    {
    public:
        const std::string &text() const;
        void setText(std::string_view text);

    private:
        std::string m_text;
    };

    // An option button, one of a group of which at most one is selected.
    class OptionButton final : public Control
    {
    public:
        // The button became selected, by the user or by the program.
        std::function<void()> onClick;

        explicit OptionButton(std::string_view caption);

        const std::string &caption() const;
        bool value() const;
        // Selecting a button that is not selected runs its click handling.
        void setValue(bool selected);

    private:
        std::string m_caption;
        bool m_value = false;
    };
}
