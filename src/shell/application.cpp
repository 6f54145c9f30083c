#include "shell/application.h"

#include <QGuiApplication>
#include <QLocale>

#include "shell/program.h"
#include "shell/session.h"
#include "winapi/desktop_qt.h"
#include "winapi/system_api.h"

namespace vantrel::shell
{
    measure::Separators numberSeparators(const QLocale &locale)
    {
        return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
    }

    std::unique_ptr<Program> createProgram()
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // The user's number settings: LC_ALL, then LC_NUMERIC, then LANG.
        auto program = std::make_unique<Program>(winapi::createPlatformSystemApi()
                , std::make_unique<winapi::DesktopQt>(), numberSeparators(QLocale::system()));
        Program *running = program.get();
        watchTerminationSignals([running] { running->end(); });
        // The session is ending: remove the icon and go, without holding up the logout.
        QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, [running] { running->end(); });
        return program;
    }
}
