/*
 * Plays a desktop in memory: windows, controls, message boxes, menus and the event loop's queues.
 * Each FakeForm enters itself in its FakeToolkit's handle map when built and leaves it when
 * destroyed, so the toolkit must outlive its forms. Controls added to a form are borrowed and get
 * a Peer that reports focus back to the form. Work for the event loop waits in two queues, posted
 * and deferred, which the clock empties between ticks or a test empties by hand. Tests look up
 * forms by name or handle and read the recorded state.
 */
#include "support/fake_toolkit.h"

#include <utility>

#include "winapi/records.h"

namespace vantrel::test
{
    FakeForm::FakeForm(FakeToolkit &toolkit, const toolkit::FormSpec &layout, toolkit::FormEvents events)
        : m_toolkit {toolkit}
        , m_spec {layout}
        , m_name {layout.name}
        , m_style {layout.style}
        , m_events {std::move(events)}
        , m_caption {layout.caption}
        , m_title {layout.caption}
        , m_client {toolkit::pixelRect(layout.design, toolkit.screen())}
        , m_handle {toolkit.addWindow(this)}
    { }

    FakeForm::~FakeForm()
    {
        // Without this, form() would go on handing out a pointer to the destroyed window.
        m_toolkit.removeWindow(m_handle);
    }

    winapi::Handle FakeForm::handle() const
    {
        return m_handle;
    }

    winapi::Handle FakeForm::iconHandle() const
    {
        // One fixed number for every form; it is not entered in the toolkit's maps.
        return 1000;
    }

    const std::string &FakeForm::caption() const
    {
        return m_caption;
    }

    void FakeForm::setCaption(const std::string &caption)
    {
        setCaption(caption, caption);
    }

    void FakeForm::setCaption(const std::string &caption, const std::string &title)
    {
        m_caption = caption;
        m_title = title;
    }

    const std::string &FakeForm::title() const
    {
        return m_title;
    }

    bool FakeForm::visible() const
    {
        return m_visible;
    }

    void FakeForm::show()
    {
        // A form of the Hidden style stays invisible whatever is asked of it, also through
        // bringToFront().
        if (m_style != toolkit::FormStyle::Hidden)
            m_visible = true;
    }

    void FakeForm::hide()
    {
        m_visible = false;
    }

    void FakeForm::bringToFront()
    {
        show();
        // Counts the request, even if the style kept the window hidden.
        ++raises;
    }

    toolkit::PixelRect FakeForm::geometry() const
    {
        return m_client;
    }

    toolkit::PixelRect FakeForm::frameGeometry() const
    {
        if (m_style != toolkit::FormStyle::FixedToolWindow)
            return m_client;
        // A client area at (100, 100) of 200 by 50 has its frame at (98, 80), 204 by 72.
        return {m_client.x - Border, m_client.y - Border - TitleBar, m_client.width + 2 * Border,
                m_client.height + 2 * Border + TitleBar};
    }

    // Places the frame's corner, not the client area's, so the client area shifts by the distance
    // the frame has to go. With a frame at (98, 80) around a client area at (100, 100), move(0, 0)
    // puts the client area at (2, 20). onMovedByOthers is not called, as the program itself moves
    // the window.
    void FakeForm::move(int x, int y)
    {
        const toolkit::PixelRect frame = frameGeometry();
        m_client.x += x - frame.x;
        m_client.y += y - frame.y;
    }

    int FakeForm::textWidth(const std::string &text) const
    {
        int characters = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            const auto byte = static_cast<unsigned char>(text[i]);
            // Continuation bytes of UTF-8 (binary 10xxxxxx) belong to a character already counted,
            // so a two-byte letter counts once.
            if ((byte & 0xC0U) == 0x80U)
                continue;
            // U+2066 to U+2069, the direction isolates, take no room.
            const bool isolate = (byte == 0xE2) && (i + 2 < text.size()) && (text[i + 1] == '\x81')
                    && (static_cast<unsigned char>(text[i + 2]) >= 0xA6)
                    && (static_cast<unsigned char>(text[i + 2]) <= 0xA9);
            // Only the first byte of an isolate is tested here; its other two are skipped above as
            // continuation bytes. A single letter between two isolates is thus one character, 6
            // pixels at the default width.
            if (!isolate)
                ++characters;
        }
        return characters * m_toolkit.characterWidth;
    }

    void FakeForm::addLabel(toolkit::Label &label, const toolkit::ControlSpec &layout)
    {
        add(label, layout);
    }

    void FakeForm::addPicture(toolkit::Picture &picture, const toolkit::ControlSpec &layout)
    {
        add(picture, layout);
    }

    void FakeForm::addPictureBox(toolkit::PictureBox &pictureBox, const toolkit::ControlSpec &layout)
    {
        // Done before add(), so the box already has its handle when its peer is attached.
        pictureBox.setHandle(m_toolkit.addPictureBox(&pictureBox));
        add(pictureBox, layout);
    }

    void FakeForm::addComboBox(toolkit::ComboBox &comboBox, const toolkit::ControlSpec &layout)
    {
        add(comboBox, layout);
    }

    void FakeForm::addSlider(toolkit::Slider &slider, const toolkit::ControlSpec &layout)
    {
        add(slider, layout);
    }

    void FakeForm::addButton(toolkit::Button &button, const toolkit::ControlSpec &layout)
    {
        add(button, layout);
    }

    void FakeForm::addTextBox(toolkit::TextBox &textBox, const toolkit::ControlSpec &layout)
    {
        add(textBox, layout);
    }

    void FakeForm::addRule(const toolkit::ControlSpec &layout)
    {
        // A rule has no control behind it, so it shows up in stacking() but not in controls().
        m_stacking.emplace_back(layout.name);
    }

    const std::string &FakeForm::name() const
    {
        return m_name;
    }

    toolkit::FormStyle FakeForm::style() const
    {
        return m_style;
    }

    const toolkit::FormEvents &FakeForm::events() const
    {
        return m_events;
    }

    void FakeForm::setGeometry(const toolkit::PixelRect &rect)
    {
        m_client = rect;
    }

    // Unlike move(), takes the client area's corner and tells the form's owner. The new position
    // is stored first, so the handler already sees it in geometry().
    void FakeForm::moveByWindowManager(int x, int y)
    {
        m_client.x = x;
        m_client.y = y;
        if (m_events.onMovedByOthers)
            m_events.onMovedByOthers(m_client);
    }

    const std::vector<FakeForm::Added> &FakeForm::controls() const
    {
        return m_controls;
    }

    const std::vector<std::string> &FakeForm::stacking() const
    {
        return m_stacking;
    }

    const toolkit::FormSpec &FakeForm::layout() const
    {
        return m_spec;
    }

    const toolkit::Control *FakeForm::focused() const
    {
        return m_focused;
    }

    void FakeForm::add(toolkit::Control &control, const toolkit::ControlSpec &layout)
    {
        m_controls.push_back({&control, layout});
        m_stacking.emplace_back(layout.name);
        // Peers are held by pointer because the control is given the peer's address, which must
        // not change when the vector grows.
        m_peers.push_back(std::make_unique<Peer>(*this, control));
        control.attach(m_peers.back().get());
    }

    FakeForm::Peer::Peer(FakeForm &form, const toolkit::Control &control)
        : m_form {form}
        , m_control {control}
    { }

    // Nothing is drawn, so a changed control needs no repainting.
    void FakeForm::Peer::update()
    { }

    void FakeForm::Peer::focus()
    {
        m_form.m_focused = &m_control;
    }

    FakeToolkit::FakeToolkit()
    {
        // Posted calls go first, so whatever they defer still runs before the next tick.
        clock.betweenTicks = [this] {
            runPosted();
            runDeferred();
        };
    }

    FakeToolkit::~FakeToolkit()
    {
        // Deferred calls may destroy windows, which need the handle map; in the destructor body
        // the members still exist. Calls still posted are dropped.
        runDeferred();
    }

    std::unique_ptr<toolkit::Form> FakeToolkit::createForm(const toolkit::FormSpec &layout, toolkit::FormEvents events)
    {
        // The caller owns the form; the toolkit keeps a plain pointer to it.
        return std::make_unique<FakeForm>(*this, layout, std::move(events));
    }

    toolkit::TimerService &FakeToolkit::timers()
    {
        return clock;
    }

    toolkit::ScreenMetrics FakeToolkit::screen() const
    {
        return screenMetrics;
    }

    toolkit::Colour FakeToolkit::systemColour(toolkit::SystemColour colour) const
    {
        switch (colour)
        {
        case toolkit::SystemColour::Window:
            return windowBackground;
        case toolkit::SystemColour::FaceText:
            return faceText;
        case toolkit::SystemColour::WindowText:
            // Shares the return after the switch, which also covers a value that matches no case.
            break;
        }
        return windowText;
    }

    void FakeToolkit::beep()
    {
        ++beeps;
    }

    int FakeToolkit::messageBox(const std::string &text, int style, const std::string &title)
    {
        // A copy of its own, because a handler that opens another box makes messageBoxes grow and
        // would invalidate a reference into it.
        const MessageBoxCall call {text, style, title};
        messageBoxes.push_back(call);
        if (onMessageBox)
            onMessageBox(call);
        // The low four bits of the style tell the buttons; the mask drops icon and other flags
        // before the comparison.
        int answer = ((style & 0x0F) == toolkit::MB_RETRYCANCEL) ? toolkit::IDRETRY : toolkit::IDOK;
        // Looked at after onMessageBox, so the handler can still queue the answer to the box that
        // is open.
        if (!messageBoxAnswers.empty())
        {
            answer = messageBoxAnswers.front();
            messageBoxAnswers.pop_front();
        }
        return answer;
    }

    std::optional<int> FakeToolkit::popupMenu(
            const toolkit::Menu &menu, std::optional<int> defaultItem, std::optional<toolkit::PixelPoint> place)
    {
        const MenuCall call {menu.caption, menu.items, defaultItem, place};
        menus.push_back(call);
        // The handler sees the menu after it was recorded; an empty result means that nothing was
        // chosen.
        return chooseMenuItem ? chooseMenuItem(call) : std::nullopt;
    }

    // Takes no lock, so it is for the user-interface thread; other threads use
    // postFromAnyThread().
    void FakeToolkit::deferToEventLoop(std::function<void()> call)
    {
        m_deferred.push_back(std::move(call));
    }

    void FakeToolkit::postFromAnyThread(std::function<void()> call)
    {
        const std::lock_guard lock(m_postedMutex);
        m_posted.push_back(std::move(call));
        ++m_posts;
    }

    void FakeToolkit::runPosted()
    {
        for (;;)
        {
            std::function<void()> call;
            {
                // The lock covers only the taking of one call. The call itself runs unlocked,
                // since it may post again and std::mutex cannot be locked twice by one thread.
                const std::lock_guard lock(m_postedMutex);
                if (m_posted.empty())
                    return;
                call = std::move(m_posted.front());
                m_posted.pop_front();
            }
            call();
        }
    }

    int FakeToolkit::posts() const
    {
        const std::lock_guard lock(m_postedMutex);
        // A running total: calls that have been run still count.
        return m_posts;
    }

    void FakeToolkit::quit(int status)
    {
        // Only records the status, so the test goes on; a later quit() overwrites it.
        exitStatus = status;
        if (onQuit)
            onQuit(status);
    }

    void FakeToolkit::runDeferred()
    {
        while (!m_deferred.empty())
        {
            // The batch is taken out first because a call may defer more, and growing the vector
            // during the loop would invalidate its iterators. New calls wait for the next round of
            // the outer loop.
            std::vector<std::function<void()>> calls = std::move(m_deferred);
            // A moved-from vector has no guaranteed content, so it is emptied explicitly.
            m_deferred.clear();
            for (std::function<void()> &call : calls)
                call();
        }
    }

    FakeForm *FakeToolkit::form(const std::string &name) const
    {
        // Handles rise with each window, so of several forms with one name the oldest still alive
        // is found.
        for (const auto &[handle, form] : m_forms)
        {
            if (form->name() == name)
                return form;
        }
        return nullptr;
    }

    FakeForm *FakeToolkit::form(winapi::Handle handle) const
    {
        // The handle of a picture box is not in this map and gives nullptr.
        const auto found = m_forms.find(handle);
        return (found == m_forms.end()) ? nullptr : found->second;
    }

    void FakeToolkit::sendMessage(winapi::Handle handle, std::uint32_t message, std::int32_t code)
    {
        const auto found = m_pictureBoxes.find(handle);
        if ((found == m_pictureBoxes.end()) || (message != winapi::WM_MOUSEMOVE))
            return;
        // The code travels as the x position of a mouse move in twips, so it is scaled from
        // pixels: at 15 twips per pixel, 513 arrives as 7695.
        found->second->mouseMove(static_cast<double>(code) * screenMetrics.twipsPerPixelX);
    }

    winapi::Handle FakeToolkit::addWindow(FakeForm *form)
    {
        // Windows and picture boxes draw from one counter that starts at 1, so no handle is shared
        // or used again, and 0 is not handed out.
        const winapi::Handle handle = m_nextHandle++;
        m_forms.emplace(handle, form);
        return handle;
    }

    winapi::Handle FakeToolkit::addPictureBox(toolkit::PictureBox *pictureBox)
    {
        const winapi::Handle handle = m_nextHandle++;
        m_pictureBoxes.emplace(handle, pictureBox);
        return handle;
    }

    void FakeToolkit::removeWindow(winapi::Handle handle)
    {
        m_forms.erase(handle);
    }
}
