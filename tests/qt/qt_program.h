#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "qt/qt_toolkit.h"
#include "qt/qt_user_api.h"
#include "setup/measuring_thread.h"
#include "support/fake_system.h"
#include "support/running_program.h"
#include "toolkit/toolkit.h"
#include "winapi/user_api.h"

namespace vantrel::shell
{
    class Program;
}

namespace vantrel::test
{
    // The calls on windows of the Qt toolkit, passed on and noted on the way, so that a test
    // can count the strip's refreshes and see the tray icon come and go.
    class RecordingUser final : public winapi::UserApi
    {
    public:
        struct WindowPosCall
        {
            winapi::Handle window = 0;
            std::intptr_t insertAfter = 0;
            QRect place;
            std::uint32_t flags = 0;
        };

        explicit RecordingUser(winapi::UserApi &real);

        std::int32_t Shell_NotifyIconA(std::uint32_t message, winapi::NOTIFYICONDATA *data) override;
        std::int32_t GetCursorPos(winapi::POINT *point) override;
        std::int32_t SetWindowPos(winapi::Handle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                std::uint32_t flags) override;

        bool trayIconShown() const;
        // The calls that placed this window so far.
        int placements(winapi::Handle window) const;

        std::vector<WindowPosCall> windowPositions;
        winapi::NOTIFYICONDATA trayRecord {};
        int trayAdds = 0;
        int trayDeletes = 0;

    private:
        winapi::UserApi &m_real;
    };

    // The Qt toolkit for a program under test: every call goes to the real toolkit, but the
    // end of the event loop is only noted, since the test's own loop must go on.
    class ProgramToolkit final : public toolkit::Toolkit
    {
    public:
        explicit ProgramToolkit(qt::QtToolkit &real);

        std::unique_ptr<toolkit::Form> createForm(const toolkit::FormSpec &layout, toolkit::FormEvents events) override;
        toolkit::TimerService &timers() override;
        toolkit::ScreenMetrics screen() const override;
        toolkit::Colour systemColour(toolkit::SystemColour colour) const override;
        void beep() override;
        int messageBox(const std::string &text, int style, const std::string &title) override;
        std::optional<int> popupMenu(const toolkit::Menu &menu, std::optional<int> defaultItem,
                std::optional<toolkit::PixelPoint> place) override;
        void deferToEventLoop(std::function<void()> call) override;
        void postFromAnyThread(std::function<void()> call) override;
        void quit(int status) override;

        int beeps = 0;
        int exitStatus = -1;

    private:
        qt::QtToolkit &m_real;
    };

    // A started program on the real Qt toolkit and window calls, with the fake system's drive
    // c: (the root, 97.66 MB free). Its windows are real widgets on the offscreen screen.
    struct QtProgram
    {
        explicit QtProgram(FakeDrive drive = rootDrive());
        ~QtProgram();
        QtProgram(const QtProgram &) = delete;
        QtProgram &operator=(const QtProgram &) = delete;
        QtProgram(QtProgram &&) = delete;
        QtProgram &operator=(QtProgram &&) = delete;

        // The strip's timer places it once a tick: waits (generously) for count more ticks.
        bool waitForStripTicks(int count) const;
        int stripPlacements() const;
        // Sends a notification code to the tray icon's window, as the tray icon does.
        void sendTrayNotification(std::int32_t code);

        FakeSystem system;
        qt::QtToolkit qtToolkit;
        ProgramToolkit toolkit {qtToolkit};
        qt::QtUserApi qtUser {qtToolkit};
        RecordingUser user {qtUser};
        setup::MeasuringThread measuring;
        std::unique_ptr<shell::Program> program;
    };

    // The top-level window of this design name, a shown one first (one unloaded may linger,
    // hidden, until the event loop destroys it), or nullptr.
    QWidget *window(const char *name);

    // A control of a window, both by their design names, or nullptr.
    QWidget *control(const char *windowName, const char *name);

    // Waits (generously) until the window is on the screen.
    bool exposed(QWidget *widget);

    // Destroys what the event loop was asked to destroy.
    void processDeletions();

    // Sets the cursor where the offscreen screen then sends a move to the window under it
    // (with the buttons held), as a real pointer does.
    void moveCursor(QPoint global);

    // Leaves out the offscreen screen's notes about what it cannot do (raise a window, dock a
    // tray icon), so that a test's output shows what matters.
    void quietOffscreenScreen();

    // Acts on the next modal box or pop-up menu from inside its own event loop, once it is
    // open; whatever the action leaves open is then closed, so a failing test never hangs.
    class WhenModalOpens final
    {
    public:
        explicit WhenModalOpens(std::function<void(QWidget *modal)> act);
        ~WhenModalOpens();
        WhenModalOpens(const WhenModalOpens &) = delete;
        WhenModalOpens &operator=(const WhenModalOpens &) = delete;
        WhenModalOpens(WhenModalOpens &&) = delete;
        WhenModalOpens &operator=(WhenModalOpens &&) = delete;

        // How many modal boxes and menus were acted on.
        int opened() const;

    private:
        void poll();

        std::function<void(QWidget *)> m_act;
        QTimer m_poll;
        QPointer<QWidget> m_current;
        bool m_acting = false;
        int m_opened = 0;
    };
}
