#include "qt/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>

#include "linux/quiet_thread.h"
#include "linux/system_linux.h"
#include "measure/measuring_thread.h"
#include "qt/qt_toolkit.h"
#include "qt/qt_user_api.h"
#include "qt/session.h"
#include "shell/program.h"

namespace vantrel::qt
{
    measure::Separators numberSeparators(const QLocale &locale)
    {
        return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
    }

    int runProgram()
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QtToolkit toolkit;
        QtUserApi user(toolkit);
        linuxapi::LinuxSystem &system = linuxapi::processSystem();
        measure::MeasuringThread measuring({.startThread = linuxapi::startQuietThread});
        // The user's number settings: LC_ALL, then LC_NUMERIC, then LANG.
        shell::Program program({toolkit, system, user, numberSeparators(QLocale::system()), measuring});
        watchTerminationSignals([&program] { program.end(); });
        // The session is ending: remove the icon and go, without holding up the logout.
        QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, [&program] { program.end(); });
        program.start();
        return QApplication::exec();
    }
}
