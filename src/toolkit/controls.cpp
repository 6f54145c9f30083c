/*
 * Keeps the state of the controls and passes news of it two ways: to the attached peer, which
 * redraws, and to the program's handlers, which react. Most setters return early when nothing
 * changes; otherwise they store the value, call changed() and, where a choice or position moved,
 * run the handler last. The user's choice in a list takes the same path as the program's. Without
 * a peer the state and handlers still work.
 */
#include "toolkit/controls.h"

#include <algorithm>

namespace vantrel::toolkit
{
    Control::~Control() = default;

    bool Control::visible() const
    {
        return m_visible;
    }

    void Control::setVisible(bool visible)
    {
        if (m_visible == visible)
            return;
        m_visible = visible;
        changed();
    }

    void Control::setFocus()
    {
        if (m_peer != nullptr)
            m_peer->focus();
    }

    void Control::attach(ControlPeer *peer)
    {
        m_peer = peer;
        // A newly attached peer is updated at once, so it shows state set before it existed.
        changed();
    }

    void Control::changed()
    {
        if (m_peer != nullptr)
            m_peer->update();
    }

    void PointerControl::mouseDown(MouseButton button)
    {
        if (onMouseDown)
            onMouseDown(button);
    }

    void PointerControl::mouseMove()
    {
        if (onMouseMove)
            onMouseMove();
    }

    void PointerControl::mouseUp(MouseButton button, bool overControl)
    {
        if (onMouseUp)
            onMouseUp(button);
        // The click follows the release handler. Dragging off the control before letting go gives
        // a release without a click.
        if (overControl && (button == MouseButton::Left) && onClick)
            onClick();
    }

    void PointerControl::doubleClick(MouseButton button)
    {
        if (button != MouseButton::Left)
        {
            // Two quick right presses thus reach onMouseDown twice, and none is lost as a
            // double-click.
            mouseDown(button);
            return;
        }
        if (onDblClick)
            onDblClick();
    }

    const std::string &Label::caption() const
    {
        return m_caption;
    }

    void Label::setCaption(std::string_view caption)
    {
        if (m_caption == caption)
            return;
        m_caption = caption;
        changed();
    }

    std::optional<Colour> Label::textColour() const
    {
        return m_textColour;
    }

    void Label::setTextColour(Colour colour)
    {
        // An unset colour equals no colour, so the first call takes effect even if it names the
        // colour already on screen.
        if (m_textColour == colour)
            return;
        m_textColour = colour;
        changed();
    }

    Colour Label::backColour() const
    {
        return m_backColour;
    }

    void Label::setBackColour(Colour colour)
    {
        if (m_backColour == colour)
            return;
        m_backColour = colour;
        changed();
    }

    winapi::Handle PictureBox::handle() const
    {
        return m_handle;
    }

    void PictureBox::setHandle(winapi::Handle handle)
    {
        m_handle = handle;
    }

    void PictureBox::mouseMove(double x)
    {
        if (onMouseMove)
            onMouseMove(x);
    }

    const std::vector<std::string> &ComboBox::items() const
    {
        return m_items;
    }

    void ComboBox::addItem(std::string item)
    {
        // The selection stays as it was: entries are added at the end, so the index still means
        // the same entry.
        m_items.push_back(std::move(item));
        changed();
    }

    void ComboBox::setItems(std::vector<std::string> items, int selected)
    {
        if ((items == m_items) && (selected == m_index))
            return;
        m_items = std::move(items);
        // An index outside the new list selects nothing: with three entries, 3 becomes -1. This
        // keeps text() within the list.
        m_index = ((selected >= 0) && (selected < static_cast<int>(m_items.size()))) ? selected : -1;
        changed();
    }

    void bringInStep(const ComboBox &comboBox, ShownList &shown)
    {
        // Entries go first, since the index refers to them; the selection is then read afresh,
        // because a refill may have altered it.
        if (shown.shownItems() != comboBox.items())
            shown.showItems(comboBox.items());
        if (shown.shownSelection() != comboBox.listIndex())
            shown.showSelection(comboBox.listIndex());
    }

    int ComboBox::listIndex() const
    {
        return m_index;
    }

    void ComboBox::setListIndex(int index)
    {
        // An index out of range is ignored, not clamped. The test for the same index also ends the
        // recursion when an onClick handler sets the entry just chosen.
        if ((index < -1) || (index >= static_cast<int>(m_items.size())) || (index == m_index))
            return;
        m_index = index;
        changed();
        if (onClick)
            onClick();
    }

    const std::string &ComboBox::text() const
    {
        // The result is a reference, so the empty text needs an object that outlives the call.
        static const std::string none;
        return (m_index >= 0) ? m_items[static_cast<std::size_t>(m_index)] : none;
    }

    void ComboBox::setText(std::string_view text)
    {
        // Among equal entries the first is taken, even if a later one is selected.
        const auto found = std::find(m_items.begin(), m_items.end(), text);
        if (found != m_items.end())
            setListIndex(static_cast<int>(found - m_items.begin()));
    }

    void ComboBox::userSelected(int index)
    {
        // Picking the entry already selected therefore runs no handler.
        setListIndex(index);
    }

    void ComboBox::dropDown()
    {
        if (onDropDown)
            onDropDown();
    }

    Slider::Slider(int minimum, int maximum, int smallChange, int largeChange)
        : m_minimum {minimum}
        , m_maximum {maximum}
        , m_smallChange {smallChange}
        , m_largeChange {largeChange}
        , m_value {minimum}
    { }

    int Slider::minimum() const
    {
        return m_minimum;
    }

    int Slider::maximum() const
    {
        return m_maximum;
    }

    int Slider::smallChange() const
    {
        return m_smallChange;
    }

    int Slider::largeChange() const
    {
        return m_largeChange;
    }

    int Slider::value() const
    {
        return m_value;
    }

    void Slider::setValue(int value)
    {
        // In a range of 0 to 10, 12 becomes 10, and if the slider already stands at 10 onChange
        // does not run. The minimum must not exceed the maximum, as std::clamp requires.
        value = std::clamp(value, m_minimum, m_maximum);
        if (value == m_value)
            return;
        m_value = value;
        changed();
        if (onChange)
            onChange();
    }

    const std::string &Button::caption() const
    {
        return m_caption;
    }

    void Button::setCaption(std::string_view caption)
    {
        // Unlike a label's, this caption is not compared first, so setting the same words still
        // updates the peer.
        m_caption = caption;
        changed();
    }

    void Button::click()
    {
        if (onClick)
            onClick();
    }

    const std::string &TextBox::text() const
    {
        return m_text;
    }

    void TextBox::setText(std::string_view text)
    {
        m_text = text;
        changed();
    }

    OptionButton::OptionButton(std::string_view caption)
        : m_caption {caption}
    { }

    const std::string &OptionButton::caption() const
    {
        return m_caption;
    }

    bool OptionButton::value() const
    {
        return m_value;
    }

    void OptionButton::setValue(bool selected)
    {
        if (m_value == selected)
            return;
        m_value = selected;
        changed();
        // Deselecting updates the peer but runs no handler. The group's other buttons are not
        // touched here; whoever selects one must clear the rest.
        if (selected && onClick)
            onClick();
    }
}
