#include "readout/show1.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "contracts/setup_choices.h"
#include "contracts/window_commands.h"
#include "measure/shown_line.h"
#include "toolkit/toolkit.h"
#include "winapi/user_api.h"

namespace vantrel::readout
{
    namespace
    {
        constexpr std::int16_t True = -1;
        constexpr std::int16_t False = 0;
        // The first refresh comes 10 ms after the load, as does the one that shows a strip hidden
        // by a double-click; from then on, where the toolkit does not report each change that may
        // cover or hide the strip, the refresh that nothing else asks for comes twice a second.
        constexpr int RefreshMs = 10;
        constexpr int SafetyNetMs = 500;
        constexpr int LabelHeightTwips = 195;
        constexpr float DesignWidthTwips = 3615;
        // A widened strip gives the line nine tenths of its width, so that the bar's ends, which
        // darken towards the edges, stay clear of the text as they do for a line that fits.
        constexpr int WidenedShareNumerator = 9;
        constexpr int WidenedShareDenominator = 10;
        // A widened strip grows in steps of this many pixels, so that the digits' own widths do
        // not move its left edge while the figure changes; it narrows only once the line has
        // fitted the narrower width for this long.
        constexpr int WidthStepPixels = 16;
        constexpr int NarrowAfterMs = 1000;
    }

    Show1::Show1(Context context)
        : Timer1 {context.toolkit.timers(), [this] { Timer1_Timer(); }}
        , m_context {context}
        , m_screen {context.toolkit.screen()}
        , m_narrowing {context.toolkit.timers(), [this] { narrow(); }}
    {
        createForm();
        createControls();
    }

    Show1::~Show1()
    {
        if (m_watch)
            m_context.choices.unwatchReadoutChoices(*m_watch);
    }

    void Show1::createForm()
    {
        toolkit::FormEvents events;
        events.onKeyUp = [this](int keyCode, int shift) { Form_KeyUp(keyCode, shift); };
        // Closed by the window manager: that unloads the strip; the program goes on.
        events.onCloseRequest = [this] { m_context.commands.closeReadout(); };
        // Moved by the window manager: its place is where it now is.
        events.onMovedByOthers = [this](const toolkit::PixelRect &client) { movedByOthers(client); };
        // Covered or hidden: back on top and shown at once, while loaded.
        events.onStackingChanged = [this] {
            if (m_watch)
                Timer1_Timer();
        };
        m_form = m_context.toolkit.createForm({.name = "Show1",
                                                      .style = toolkit::FormStyle::Borderless,
                                                      .caption = "Form1",
                                                      .design = {1905, 1515, 3615, 255},
                                                      .font = {toolkit::MsSansSerif, 8.25},
                                                      .backColour = toolkit::Colour {192, 192, 192},
                                                      .accessibleName = "Free-space readout"},
                std::move(events));
    }

    void Show1::createControls()
    {
        const toolkit::TwipsRect whole {0, 0, static_cast<int>(m_width), static_cast<int>(m_height)};
        Image1.onDblClick = [this] { Image1_DblClick(); };
        m_form->addPicture(Image1,
                {.name = "Image1",
                        .rect = whole,
                        .picture = toolkit::PictureId::WhiteBar,
                        .stretch = true,
                        .fillsWidth = true,
                        .accessibleName = "White bar"});
        m_form->addPicture(Image2,
                {.name = "Image2",
                        .rect = whole,
                        .picture = toolkit::PictureId::BlueBar,
                        .stretch = true,
                        .fillsWidth = true,
                        .accessibleName = "Blue bar"});

        // The label lies above both pictures; its background stays transparent.
        Text1.setTextColour(toolkit::startTextColour(
                m_context.toolkit.systemColour(toolkit::SystemColour::WindowText), toolkit::WhiteBarBody));
        Text1.onMouseDown = [this](toolkit::MouseButton) { Text1_MouseDown(); };
        Text1.onMouseMove = [this] { Text1_MouseMove(); };
        Text1.onMouseUp = [this](toolkit::MouseButton button) { Text1_MouseUp(button); };
        Text1.onDblClick = [this] { Text1_DblClick(); };
        m_form->addLabel(Text1,
                {.name = "Text1",
                        .rect = {0, 0, static_cast<int>(m_width), LabelHeightTwips},
                        .alignment = toolkit::Alignment::Centre,
                        .fillsWidth = true});
    }

    void Show1::Form_Load()
    {
        topmost();
        m_context.twips.twipsPerPixelX = static_cast<std::int16_t>(m_screen.twipsPerPixelX);
        m_context.twips.twipsPerPixelY = static_cast<std::int16_t>(m_screen.twipsPerPixelY);
        const auto top = static_cast<float>((static_cast<double>(m_screen.heightTwips) - m_height) / 100.0);
        const auto left = static_cast<float>((static_cast<double>(m_screen.widthTwips) - m_width) / 1.19);
        moveTo(left, top);
        Timer1.setInterval(RefreshMs);
        m_watch = m_context.choices.watchReadoutChoices([this] { Timer1_Timer(); });
    }

    void Show1::Form_Unload()
    {
        Timer1.setEnabled(false);
        m_narrowing.setEnabled(false);
        if (m_watch)
            m_context.choices.unwatchReadoutChoices(*m_watch);
        m_watch.reset();
        m_form->hide();
    }

    void Show1::showWindow()
    {
        m_form->show();
    }

    toolkit::Form &Show1::form()
    {
        return *m_form;
    }

    // The window's twips stay as they are, so nothing drifts from one refresh to the next.
    int Show1::pixelsX(double twips) const
    {
        return toolkit::twipsToPixels(twips, m_screen.twipsPerPixelX);
    }

    int Show1::pixelsY(double twips) const
    {
        return toolkit::twipsToPixels(twips, m_screen.twipsPerPixelY);
    }

    void Show1::topmost()
    {
        m_context.user.SetWindowPos(m_form->handle(), winapi::HWND_TOPMOST, pixelsX(m_left), pixelsY(m_top),
                pixelsX(m_width), pixelsY(m_height), winapi::SWP_NOACTIVATE | winapi::SWP_SHOWWINDOW);
    }

    void Show1::moveTo(float left, float top)
    {
        m_left = left;
        m_top = top;
        m_form->move(pixelsX(m_left), pixelsY(m_top));
    }

    // The current rectangle is where the window really is: a move by the window manager is
    // kept, and a drag goes on from there.
    void Show1::movedByOthers(const toolkit::PixelRect &client)
    {
        m_left = static_cast<float>(client.x * m_screen.twipsPerPixelX);
        m_top = static_cast<float>(client.y * m_screen.twipsPerPixelY);
    }

    void Show1::Timer1_Timer()
    {
        if (m_context.toolkit.reportsStackingChanges())
            Timer1.setEnabled(false);
        else if (Timer1.interval() != SafetyNetMs)
            Timer1.setInterval(SafetyNetMs);
        topmost();
        showLine(m_context.choices.freeSpaceLine());
        Text1.setTextColour(m_context.choices.textColour());
        if (m_context.choices.backgroundChoice() == "Blue")
        {
            Image1.setVisible(false);
            Image2.setVisible(true);
        }
        if (m_context.choices.backgroundChoice() == "White")
        {
            Image2.setVisible(false);
            Image1.setVisible(true);
        }
    }

    void Show1::showLine(const std::string &line)
    {
        if (line == m_line)
            return;
        m_line = line;
        const measure::LineParts parts = measure::splitFreeSpaceLine(line);
        std::string shown = measure::shownLine(parts);
        const int designPixels = pixelsX(DesignWidthTwips);
        const int textPixels = m_form->textWidth(shown);
        int widthPixels = designPixels;
        if (textPixels > designPixels)
        {
            const int screenPixels = m_screen.widthTwips / m_screen.twipsPerPixelX;
            widthPixels = (textPixels * WidenedShareDenominator + WidenedShareNumerator - 1) / WidenedShareNumerator;
            widthPixels = (widthPixels + WidthStepPixels - 1) / WidthStepPixels * WidthStepPixels;
            if (widthPixels > screenPixels)
            {
                widthPixels = screenPixels;
                // The most of the mount point that fits, from both of its ends; never less than
                // the figure and the unit.
                const int room = screenPixels * WidenedShareNumerator / WidenedShareDenominator;
                std::size_t fits = 0;
                std::size_t tooMany = measure::characterCount(parts.directory);
                while (fits + 1 < tooMany)
                {
                    const std::size_t kept = (fits + tooMany) / 2;
                    const std::string directory = measure::middleShortened(parts.directory, kept);
                    if (m_form->textWidth(measure::shownLine({parts.before, directory, parts.after})) <= room)
                        fits = kept;
                    else
                        tooMany = kept;
                }
                shown = measure::shownLine(
                        {parts.before, measure::middleShortened(parts.directory, fits), parts.after});
            }
        }
        Text1.setCaption(shown);
        const auto width = (widthPixels == designPixels) ? DesignWidthTwips
                                                         : static_cast<float>(widthPixels * m_screen.twipsPerPixelX);
        if (width > m_width)
        {
            m_narrowing.setEnabled(false);
            setWidth(width);
            topmost();
        }
        else if (width == m_width)
        {
            m_narrowing.setEnabled(false);
        }
        else if (!m_narrowing.ticking())
        {
            // Every line from now on has to fit the narrower width until the strip narrows.
            m_narrowTo = width;
            m_narrowing.setInterval(NarrowAfterMs);
            m_narrowing.setEnabled(true);
        }
        else
        {
            m_narrowTo = std::max(m_narrowTo, width);
        }
    }

    void Show1::narrow()
    {
        m_narrowing.setEnabled(false);
        setWidth(m_narrowTo);
        topmost();
    }

    // The right edge stays where it is; a widened strip lies within the screen.
    void Show1::setWidth(float width)
    {
        float left = m_left + m_width - width;
        if (width > DesignWidthTwips)
            left = std::clamp(left, 0.0F, std::max(0.0F, static_cast<float>(m_screen.widthTwips) - width));
        m_left = left;
        m_width = width;
    }

    void Show1::Text1_MouseDown()
    {
        winapi::POINT cursor;
        m_context.user.GetCursorPos(&cursor);
        dragLastX = cursor.x;
        dragLastY = cursor.y;
        dragging = True;
    }

    void Show1::Text1_MouseMove()
    {
        if (dragging == False)
            return;
        // From two successive cursor positions: the label moves with the window, so the
        // event's own coordinates would not do.
        winapi::POINT cursor;
        m_context.user.GetCursorPos(&cursor);
        const auto dx = static_cast<std::int16_t>((cursor.x - dragLastX) * m_context.twips.twipsPerPixelX);
        const auto dy = static_cast<std::int16_t>((cursor.y - dragLastY) * m_context.twips.twipsPerPixelY);
        dragLastX = cursor.x;
        dragLastY = cursor.y;
        moveTo(static_cast<float>(static_cast<double>(m_left) + dx),
                static_cast<float>(static_cast<double>(m_top) + dy));
    }

    void Show1::Text1_MouseUp(toolkit::MouseButton button)
    {
        dragging = False;
        if (button != toolkit::MouseButton::Right)
            return;
        // Its "Close" may unload this window; nothing here touches the window afterwards.
        m_context.commands.popupReadoutMenu(std::nullopt);
    }

    void Show1::Text1_DblClick()
    {
        m_context.commands.closeReadout();
    }

    void Show1::Image1_DblClick()
    {
        m_form->hide();
        Timer1.setInterval(RefreshMs);
        Timer1.setEnabled(true);
    }

    // Shift+F10 and the Menu key open the menu the right button opens, below the strip's
    // left end, where the keyboard user's eye is rather than where the pointer happens to be.
    void Show1::Form_KeyUp(int keyCode, int shift)
    {
        if ((keyCode == toolkit::KeyF4) && (shift == toolkit::AltMask))
            m_context.commands.closeReadout();
        else if (((keyCode == toolkit::KeyF10) && (shift == toolkit::ShiftMask))
                || ((keyCode == toolkit::KeyMenu) && (shift == 0)))
        {
            const toolkit::PixelRect client = m_form->geometry();
            // As after a right-button release: "Close" may unload this window.
            m_context.commands.popupReadoutMenu(toolkit::PixelPoint {client.x, client.y + client.height});
        }
    }
}
