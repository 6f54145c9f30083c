/*
 * Runs a whole program on Qt widgets inside a test and lets the test watch and steer it. QtProgram
 * builds the program over a chain of wrappers: window and tray calls pass through RecordingUser
 * and toolkit calls through ProgramToolkit, which keep counts and records on the way to the Qt
 * implementations. The free functions find widgets by object name and pump the event loop, so what
 * the program posted takes effect before a test looks. WhenModalOpens covers the calls that block
 * in a nested event loop: it must exist before such a call, since its timer does the work from
 * inside that loop.
 */
#include "qt_program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QTest>

#include "readout/show1.h"
#include "shell/program.h"
#include "shell/tray.h"

namespace vantrel::test
{
    namespace
    {
        // An upper bound, not a delay: the waits below return as soon as their condition holds.
        constexpr int GenerousWaitMs = 15000;

        // Where the messages went before the offscreen screen's notes were left out.
        QtMessageHandler shownMessages = nullptr;
    }

    RecordingUser::RecordingUser(winapi::UserApi &real)
        : m_real {real}
    { }

    std::int32_t RecordingUser::Shell_NotifyIconA(std::uint32_t message, winapi::NOTIFYICONDATA *data)
    {
        // The real call goes first, so a failed one leaves the record and both counts as they
        // were. A successful delete also overwrites trayRecord.
        const std::int32_t result = m_real.Shell_NotifyIconA(message, data);
        if (result == 0)
            return result;
        trayRecord = *data;
        if (message == winapi::NIM_ADD)
            ++trayAdds;
        if (message == winapi::NIM_DELETE)
            ++trayDeletes;
        return result;
    }

    std::int32_t RecordingUser::GetCursorPos(winapi::POINT *point)
    {
        return m_real.GetCursorPos(point);
    }

    std::int32_t RecordingUser::SetWindowPos(
            winapi::Handle window, std::intptr_t insertAfter, int x, int y, int cx, int cy, std::uint32_t flags)
    {
        // Noted before the call and whatever its result, so placements() counts attempts, failed
        // ones included.
        windowPositions.push_back({window, insertAfter, QRect(x, y, cx, cy), flags});
        return m_real.SetWindowPos(window, insertAfter, x, y, cx, cy, flags);
    }

    bool RecordingUser::trayIconShown() const
    {
        // Compares totals over the whole run: add, delete, add gives 2 > 1, so the icon is shown;
        // one more delete gives 2 > 2, so it is not.
        return trayAdds > trayDeletes;
    }

    int RecordingUser::placements(winapi::Handle window) const
    {
        int calls = 0;
        for (const WindowPosCall &call : windowPositions)
            calls += (call.window == window) ? 1 : 0;
        return calls;
    }

    ProgramToolkit::ProgramToolkit(qt::QtToolkit &real)
        : m_real {real}
    { }

    std::unique_ptr<toolkit::Form> ProgramToolkit::createForm(
            const toolkit::FormSpec &layout, toolkit::FormEvents events)
    {
        return m_real.createForm(layout, std::move(events));
    }

    toolkit::TimerService &ProgramToolkit::timers()
    {
        return m_real.timers();
    }

    toolkit::ScreenMetrics ProgramToolkit::screen() const
    {
        return m_real.screen();
    }

    toolkit::Colour ProgramToolkit::systemColour(toolkit::SystemColour colour) const
    {
        return m_real.systemColour(colour);
    }

    void ProgramToolkit::beep()
    {
        ++beeps;
        m_real.beep();
    }

    int ProgramToolkit::messageBox(const std::string &text, int style, const std::string &title)
    {
        return m_real.messageBox(text, style, title);
    }

    std::optional<int> ProgramToolkit::popupMenu(
            const toolkit::Menu &menu, std::optional<int> defaultItem, std::optional<toolkit::PixelPoint> place)
    {
        return m_real.popupMenu(menu, defaultItem, place);
    }

    void ProgramToolkit::deferToEventLoop(std::function<void()> call)
    {
        m_real.deferToEventLoop(std::move(call));
    }

    void ProgramToolkit::postFromAnyThread(std::function<void()> call)
    {
        m_real.postFromAnyThread(std::move(call));
    }

    void ProgramToolkit::quit(int status)
    {
        // Not passed on to m_real. A test reads exitStatus afterwards; -1 there means that no quit
        // has come, unless the program itself quit with -1.
        exitStatus = status;
    }

    QtProgram::QtProgram(FakeDrive drive)
    {
        // The drive is in place before the program is built and started. The platform's wrappers
        // are members declared ahead of program, so they already exist here.
        system.addDrive('c', std::move(drive));
        program = std::make_unique<shell::Program>(
                shell::Platform {toolkit, system, user, measure::Separators {}, measuring});
        program->start();
    }

    QtProgram::~QtProgram()
    {
        // The program goes first, while the toolkit and user wrappers still exist; deletions its
        // windows left to the event loop are then carried out before those members are destroyed
        // too.
        program.reset();
        processDeletions();
    }

    int QtProgram::stripPlacements() const
    {
        readout::Show1 *strip = program->show1();
        return (strip != nullptr) ? user.placements(strip->form().handle()) : 0;
    }

    bool QtProgram::waitForStripTicks(int count) const
    {
        // Counts from the present total: with 12 placements so far and a count of 3, the loop runs
        // until 15. Without a strip the total reads 0, so the null check in the loop ends the wait
        // early instead of letting it run to the deadline.
        const int wanted = stripPlacements() + count;
        const QDeadlineTimer deadline(GenerousWaitMs);
        while (stripPlacements() < wanted)
        {
            if (deadline.hasExpired() || (program->show1() == nullptr))
                return false;
            // Runs the event loop while waiting; a plain sleep would keep the strip's timer from
            // firing.
            QTest::qWait(5);
        }
        return true;
    }

    void QtProgram::sendTrayNotification(std::int32_t code)
    {
        // The message is WM_MOUSEMOVE whatever the code; the notification itself travels in the
        // last argument.
        qtToolkit.sendMessage(program->tray().pichook.handle(), winapi::WM_MOUSEMOVE, code);
    }

    QWidget *window(const char *name)
    {
        const QString wanted = QString::fromLatin1(name);
        for (QWidget *widget : QApplication::topLevelWidgets())
        {
            if ((widget->objectName() == wanted) && !widget->isHidden())
                return widget;
        }
        // A hidden one: the setup window after its close, the strip hidden until its next tick.
        for (QWidget *widget : QApplication::topLevelWidgets())
        {
            if (widget->objectName() == wanted)
                return widget;
        }
        return nullptr;
    }

    QWidget *control(const char *windowName, const char *name)
    {
        QWidget *found = window(windowName);
        return (found != nullptr) ? found->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
    }

    bool exposed(QWidget *widget)
    {
        return (widget != nullptr) && QTest::qWaitForWindowExposed(widget, GenerousWaitMs);
    }

    void processDeletions()
    {
        // processEvents() alone does not reliably deliver deferred deletions, so they are sent
        // explicitly, for all receivers. The second call handles events that the destruction
        // posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void moveCursor(QPoint global)
    {
        QCursor::setPos(global);
        QCoreApplication::processEvents();
    }

    void quietOffscreenScreen()
    {
        // Installs the filter once. A second installation would store the filter as its own
        // predecessor, and the next message let through would call itself without end.
        if (shownMessages != nullptr)
            return;
        shownMessages =
                qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                    if (message.startsWith(QLatin1String("This plugin does not support"))
                            || message.contains(QLatin1String("systemTrayWindowChanged")))
                        return;
                    if (shownMessages != nullptr)
                        shownMessages(type, context, message);
                });
    }

    WhenModalOpens::WhenModalOpens(std::function<void(QWidget *)> act)
        : m_act {std::move(act)}
    {
        m_poll.setInterval(5);
        // The lambda holds this, so the object must stay where it is. The connection ends with
        // m_poll.
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
        m_poll.start();
    }

    WhenModalOpens::~WhenModalOpens() = default;

    int WhenModalOpens::opened() const
    {
        return m_opened;
    }

    void WhenModalOpens::poll()
    {
        // A pop-up is looked for first, so a menu opened over a modal box is taken before the box.
        QWidget *modal = QApplication::activePopupWidget();
        if (modal == nullptr)
            modal = QApplication::activeModalWidget();
        if ((modal == nullptr) || !modal->isVisible())
            return;
        // The action may run an event loop of its own, in which the timer fires again and
        // re-enters here. The flag keeps the action from starting a second time.
        if (m_acting)
        {
            // A second box or menu while the action runs: counted, and closed at once.
            if (modal != m_current)
            {
                ++m_opened;
                modal->close();
            }
            return;
        }
        ++m_opened;
        // A guarded pointer: if the action destroys the window, m_current turns null and the check
        // after the action skips it, where the plain modal pointer would dangle.
        m_current = modal;
        m_acting = true;
        m_act(modal);
        m_acting = false;
        if (m_current && m_current->isVisible())
            m_current->close();
        // Polling goes on, so a box that opens after this one gets the same action: two in turn
        // make opened() return 2.
        m_current = nullptr;
    }
}
