/*
 * Settles the platform plugin through the environment, then opens and closes a trial connection to
 * the X display, so that an unreachable display is reported in a message before Qt tries to use
 * it.
 */
#include "qt/display.h"

#include <cstdlib>
#include <string_view>

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace vantrel::qt
{
    bool choosePlatform(std::string &message)
    {
        // A Wayland session that offers an X display runs the program on XWayland.
        const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
        // Another plugin, such as "offscreen", is kept and no display is checked; an unset
        // variable or a value starting with "xcb" or "wayland" goes on to X.
        if (!chosen.isEmpty() && !chosen.startsWith("xcb") && !chosen.startsWith("wayland"))
            return true;
        qputenv("QT_QPA_PLATFORM", "xcb");

        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty())
        {
            message = "vantrel: no X display to run on (DISPLAY is not set).\n"
                      "Vantrel needs an X11 desktop, or XWayland in a Wayland session.";
            return false;
        }
        int screen = 0;
        xcb_connection_t *connection = xcb_connect(display.constData(), &screen);
        const bool reachable = (xcb_connection_has_error(connection) == 0);
        // xcb_connect() returns a connection object even when it fails, and that too must be
        // released, after its error state has been read.
        xcb_disconnect(connection);
        if (!reachable)
        {
            message = "vantrel: cannot open the X display \"" + display.toStdString()
                    + "\".\n"
                      "Vantrel needs an X11 desktop, or XWayland in a Wayland session.";
            return false;
        }
        return true;
    }
}
