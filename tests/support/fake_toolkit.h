#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "toolkit/toolkit.h"

namespace vantrel::test
{
    class FakeToolkit;

    // A window of the fake toolkit: it keeps what a real one would show, with a frame of a
    // title bar and borders around its client area where the style has one.
    class FakeForm final : public toolkit::Form
    {
    public:
        FakeForm(FakeToolkit &toolkit, const toolkit::FormSpec &layout, toolkit::FormEvents events);
        ~FakeForm() override;
        FakeForm(const FakeForm &) = delete;
        FakeForm &operator=(const FakeForm &) = delete;
        FakeForm(FakeForm &&) = delete;
        FakeForm &operator=(FakeForm &&) = delete;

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
        // FakeToolkit::characterWidth pixels a character; direction marks have none.
        int textWidth(const std::string &text) const override;

        void addLabel(toolkit::Label &label, const toolkit::ControlSpec &layout) override;
        void addPicture(toolkit::Picture &picture, const toolkit::ControlSpec &layout) override;
        void addPictureBox(toolkit::PictureBox &pictureBox, const toolkit::ControlSpec &layout) override;
        void addComboBox(toolkit::ComboBox &comboBox, const toolkit::ControlSpec &layout) override;
        void addSlider(toolkit::Slider &slider, const toolkit::ControlSpec &layout) override;
        void addButton(toolkit::Button &button, const toolkit::ControlSpec &layout) override;
        void addTextBox(toolkit::TextBox &textBox, const toolkit::ControlSpec &layout) override;
        void addRule(const toolkit::ControlSpec &layout) override;

        // What the title bar shows.
        const std::string &title() const;
        const std::string &name() const;
        toolkit::FormStyle style() const;
        const toolkit::FormEvents &events() const;
        // Places the client area, as SetWindowPos does.
        void setGeometry(const toolkit::PixelRect &rect);
        // The window manager (or the user through it) moves the client area there.
        void moveByWindowManager(int x, int y);
        // The controls in the order they were added, with their layout rows.
        struct Added
        {
            toolkit::Control *control;
            toolkit::ControlSpec layout;
        };
        const std::vector<Added> &controls() const;
        // The names of the controls and rules, from the bottom of the stacking order up.
        const std::vector<std::string> &stacking() const;
        const toolkit::FormSpec &layout() const;
        // The control that was last given the keyboard focus, or nullptr.
        const toolkit::Control *focused() const;
        // How many times the window was brought to the front.
        int raises = 0;

        // The frame a fixed tool window gets: borders of 2 pixels and a title bar of 18.
        static constexpr int Border = 2;
        static constexpr int TitleBar = 18;

    private:
        // Stands in for a toolkit's side of each control: it notes the keyboard focus.
        class Peer final : public toolkit::ControlPeer
        {
        public:
            Peer(FakeForm &form, const toolkit::Control &control);
            void update() override;
            void focus() override;

        private:
            FakeForm &m_form;
            const toolkit::Control &m_control;
        };

        void add(toolkit::Control &control, const toolkit::ControlSpec &layout);

        FakeToolkit &m_toolkit;
        toolkit::FormSpec m_spec;
        std::string m_name;
        toolkit::FormStyle m_style;
        toolkit::FormEvents m_events;
        std::string m_caption;
        std::string m_title;
        toolkit::PixelRect m_client;
        bool m_visible = false;
        winapi::Handle m_handle;
        std::vector<Added> m_controls;
        std::vector<std::string> m_stacking;
        std::vector<std::unique_ptr<Peer>> m_peers;
        const toolkit::Control *m_focused = nullptr;
    };

    // A scriptable toolkit for tests without a display: time moves when the test says so,
    // message boxes and menus are answered by the test, and every call is recorded.
    class FakeToolkit final : public toolkit::Toolkit
    {
    public:
        struct MessageBoxCall
        {
            std::string text;
            int style = 0;
            std::string title;
        };
        struct MenuCall
        {
            std::string caption;
            std::vector<std::string> items;
            std::optional<int> defaultItem;
            std::optional<toolkit::PixelPoint> place;   // none: at the cursor
        };

        FakeToolkit();
        ~FakeToolkit() override;
        FakeToolkit(const FakeToolkit &) = delete;
        FakeToolkit &operator=(const FakeToolkit &) = delete;
        FakeToolkit(FakeToolkit &&) = delete;
        FakeToolkit &operator=(FakeToolkit &&) = delete;

        std::unique_ptr<toolkit::Form> createForm(const toolkit::FormSpec &layout, toolkit::FormEvents events) override;
        toolkit::TimerService &timers() override;
        toolkit::ScreenMetrics screen() const override;
        toolkit::Colour systemColour(toolkit::SystemColour colour) const override;
        bool reportsStackingChanges() const override
        {
            return stackingReported;
        }
        void beep() override;
        int messageBox(const std::string &text, int style, const std::string &title) override;
        std::optional<int> popupMenu(const toolkit::Menu &menu, std::optional<int> defaultItem,
                std::optional<toolkit::PixelPoint> place) override;
        void deferToEventLoop(std::function<void()> call) override;
        // Queues the call (from any thread) until the test, or the clock between ticks, runs it.
        void postFromAnyThread(std::function<void()> call) override;
        void quit(int status) override;

        // Runs what waits for the event loop: deferred calls, which may destroy windows.
        void runDeferred();
        // Runs the calls posted so far, and any they post, in order.
        void runPosted();
        // How many calls were posted, each a wake-up of the user-interface thread.
        int posts() const;
        // The window of this name that exists now, or nullptr.
        FakeForm *form(const std::string &name) const;
        FakeForm *form(winapi::Handle handle) const;
        // Sends a callback message to the picture box of the handle.
        void sendMessage(winapi::Handle handle, std::uint32_t message, std::int32_t code);

        FakeClock clock;
        toolkit::ScreenMetrics screenMetrics {15360, 11520, 15, 15};
        int characterWidth = 6;
        toolkit::Colour windowText {0, 0, 0};
        // As a toolkit that reports every change that may cover or hide a window.
        bool stackingReported = false;
        toolkit::Colour windowBackground {255, 255, 255};
        toolkit::Colour faceText {0, 0, 0};
        std::deque<int> messageBoxAnswers;                          // answers in turn; IDRETRY / IDOK when empty
        std::function<void(const MessageBoxCall &)> onMessageBox;   // runs while the box is open
        std::vector<MessageBoxCall> messageBoxes;
        std::function<std::optional<int>(const MenuCall &)> chooseMenuItem;   // nothing chosen when unset
        std::vector<MenuCall> menus;
        int beeps = 0;
        int exitStatus = -1;
        std::function<void(int status)> onQuit;   // runs as the event loop is told to end

    private:
        friend class FakeForm;

        winapi::Handle addWindow(FakeForm *form);
        winapi::Handle addPictureBox(toolkit::PictureBox *pictureBox);
        void removeWindow(winapi::Handle handle);

        std::vector<std::function<void()>> m_deferred;
        mutable std::mutex m_postedMutex;
        std::deque<std::function<void()>> m_posted;
        int m_posts = 0;
        std::map<winapi::Handle, FakeForm *> m_forms;
        std::map<winapi::Handle, toolkit::PictureBox *> m_pictureBoxes;
        winapi::Handle m_nextHandle = 1;
    };
}
