#include "qt/application.h"

#include <cstdio>

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>

#include "linux/quiet_thread.h"
#include "linux/system_linux.h"
#include "measure/measuring_thread.h"
#include "qt/qt_toolkit.h"
#include "qt/qt_user_api.h"
#include "qt/session.h"
#include "qt/single_instance.h"
#include "shell/program.h"
#include "shell/tray.h"

namespace vantrel::qt
{
    measure::Separators numberSeparators(const QLocale &locale)
    {
        return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
    }

    int runProgram()
    {
        // One program a session: a second start shows the running program's setup window.
        InstanceService instance;
        const InstanceClaim claim = claimInstance(instance);
        if (!claim.message.empty())
            std::fprintf(stderr, "%s\n", claim.message.c_str());
        switch (claim.outcome)
        {
        case InstanceClaim::Outcome::HandedOver:
            return 0;
        case InstanceClaim::Outcome::NoAnswer:
            return 1;
        case InstanceClaim::Outcome::First:
        case InstanceClaim::Outcome::NoBus:
            break;
        }

        QGuiApplication::setQuitOnLastWindowClosed(false);
        QtToolkit toolkit;
        QtUserApi user(toolkit);
        linuxapi::LinuxSystem &system = linuxapi::processSystem();
        measure::MeasuringThread measuring({.startThread = linuxapi::startQuietThread});
        // The user's number settings: LC_ALL, then LC_NUMERIC, then LANG.
        shell::Program program({toolkit, system, user, numberSeparators(QLocale::system()), measuring});
        // As the tray menu's "Control Panel" does.
        instance.onShowSetup = [&program] { program.showSetup(); };
        // Tray hosts that draw the menu themselves show this one.
        toolkit.setTrayMenu(program.tray().menu());
        watchTerminationSignals([&program] { program.end(); });
        // The session is ending: remove the icon and go, without holding up the logout.
        QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, [&program] { program.end(); });
        program.start();
        return QApplication::exec();
    }
}
