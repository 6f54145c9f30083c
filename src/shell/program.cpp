/*
 * Builds the windows on one platform and carries out the commands they give about each other. Main
 * and Tray are constructed at once, the readout and About by their slots at each showing,
 * RightClick at its first popup. Control enters through start(), whose tray load comes back to
 * showSetup(), and leaves through end().
 */
#include "shell/program.h"

#include "about/about_orvik.h"
#include "readout/right_click.h"
#include "readout/show1.h"
#include "setup/main_window.h"
#include "shell/tray.h"
#include "toolkit/toolkit.h"

namespace vantrel::shell
{
    // The initialisers read m_platform, not the parameter, which has been moved from. Main comes
    // before Tray because Tray takes a reference to it.
    Program::Program(Platform platform)
        : m_platform {std::move(platform)}
        , m_main {std::make_unique<setup::Main>(setup::Main::Context {
                  m_platform.toolkit, m_platform.system, m_platform.separators, *this, m_platform.measuring})}
        , m_tray {std::make_unique<Tray>(m_platform.toolkit, m_platform.user, *m_main, *this)}
        , m_show1 {m_platform.toolkit,
                  [this] {
                      return std::make_unique<readout::Show1>(readout::Show1::Context {
                              m_platform.toolkit, m_platform.user, *m_main, *this, m_twipsPerPixel});
                  }}
        , m_aboutOrvik {m_platform.toolkit, [this] {
                            return std::make_unique<about::AboutOrvik>(
                                    about::AboutOrvik::Context {m_platform.toolkit, m_platform.system, *m_main, *this});
                        }}
    { }

    Program::~Program() = default;

    void Program::start()
    {
        m_tray->Form_Load();
    }

    bool Program::ended() const
    {
        return m_ended;
    }

    void Program::showReadout()
    {
        m_show1.show();
    }

    void Program::closeReadout()
    {
        m_show1.unload();
    }

    void Program::popupReadoutMenu(std::optional<toolkit::PixelPoint> place)
    {
        if (!m_rightClick)
            m_rightClick = std::make_unique<readout::RightClick>(m_platform.toolkit, *m_main, *this);
        m_rightClick->popup(place);
    }

    void Program::showSetup()
    {
        if (!m_mainLoaded)
        {
            // Set before the load, so that a showSetup() coming from inside Form_Load would not
            // load Main a second time.
            m_mainLoaded = true;
            m_main->Form_Load();
        }
        m_main->showWindow();
    }

    void Program::showAbout()
    {
        m_aboutOrvik.show();
    }

    void Program::closeAbout()
    {
        m_aboutOrvik.unload();
    }

    void Program::end()
    {
        // A menu choice, a signal and the session's end can each call this; only the first does
        // the work.
        if (m_ended)
            return;
        m_ended = true;
        m_tray->Form_Unload();
        m_platform.toolkit.quit(0);
    }

    Tray &Program::tray()
    {
        return *m_tray;
    }

    setup::Main &Program::main()
    {
        return *m_main;
    }

    readout::Show1 *Program::show1() const
    {
        // The cast holds because the slot's factory makes nothing but a Show1; an empty slot's
        // nullptr stays nullptr.
        return static_cast<readout::Show1 *>(m_show1.window());
    }

    readout::RightClick *Program::rightClick() const
    {
        return m_rightClick.get();
    }

    about::AboutOrvik *Program::aboutOrvik() const
    {
        return static_cast<about::AboutOrvik *>(m_aboutOrvik.window());
    }

    const contracts::TwipsPerPixel &Program::twipsPerPixel() const
    {
        return m_twipsPerPixel;
    }
}
