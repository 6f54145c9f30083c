#include "shell/program.h"

#include <QCoreApplication>
#include <QEvent>

#include "about/about_orvik.h"
#include "readout/right_click.h"
#include "readout/show1.h"
#include "setup/main_window.h"
#include "shell/tray.h"
#include "winapi/desktop_api.h"
#include "winapi/system_api.h"

namespace vantrel::shell
{
    Program::Program(std::unique_ptr<winapi::SystemApi> system, std::unique_ptr<winapi::DesktopApi> desktop
            , measure::Separators separators)
        : m_system {std::move(system)}
        , m_desktop {std::move(desktop)}
        , m_separators {std::move(separators)}
        , m_exitHandler {[](int status) { QCoreApplication::exit(status); }}
    {
    }

    Program::~Program()
    {
        delete m_show1.data();
        delete m_aboutOrvik.data();
        // Windows unloaded from their own handlers wait for deletion in the event queue.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Program::start()
    {
        m_tray = std::make_unique<Tray>(*this);
        m_tray->Form_Load();
    }

    void Program::end()
    {
        if (m_ended)
            return;
        m_ended = true;
        if (m_tray)
            m_tray->Form_Unload();
        m_exitHandler(0);
    }

    bool Program::ended() const
    {
        return m_ended;
    }

    void Program::setExitHandler(ExitHandler handler)
    {
        m_exitHandler = std::move(handler);
    }

    winapi::SystemApi &Program::system()
    {
        return *m_system;
    }

    winapi::DesktopApi &Program::desktop()
    {
        return *m_desktop;
    }

    const measure::Separators &Program::separators() const
    {
        return m_separators;
    }

    Tray &Program::tray()
    {
        return *m_tray;
    }

    setup::Main &Program::main()
    {
        if (!m_main)
        {
            m_main = std::make_unique<setup::Main>(*this);
            m_main->Form_Load();
        }
        return *m_main;
    }

    readout::Show1 *Program::show1() const
    {
        return m_show1.data();
    }

    void Program::showShow1()
    {
        if (m_show1)
        {
            m_show1->showWindow();
            return;
        }
        m_show1 = new readout::Show1(*this);
        m_show1->Form_Load();
    }

    void Program::unloadShow1()
    {
        if (!m_show1)
            return;
        readout::Show1 *window = m_show1.data();
        m_show1.clear();
        // The strip may be unloaded from inside one of its own handlers (its menu):
        // it stops and vanishes now and is deleted once control is back in the event loop.
        window->Form_Unload();
        window->deleteLater();
    }

    readout::RightClick &Program::rightClick()
    {
        if (!m_rightClick)
            m_rightClick = std::make_unique<readout::RightClick>(*this);
        return *m_rightClick;
    }

    about::AboutOrvik *Program::aboutOrvik() const
    {
        return m_aboutOrvik.data();
    }

    void Program::showAboutOrvik()
    {
        if (m_aboutOrvik)
        {
            m_aboutOrvik->showWindow();
            return;
        }
        m_aboutOrvik = new about::AboutOrvik(*this);
        m_aboutOrvik->Form_Load();
    }

    void Program::unloadAboutOrvik()
    {
        if (!m_aboutOrvik)
            return;
        about::AboutOrvik *window = m_aboutOrvik.data();
        m_aboutOrvik.clear();
        window->Form_Unload();
        window->deleteLater();
    }
}
