/*
 * Prepares the X11 platform before Qt's application object exists. choosePlatform() settles the
 * plugin through the environment and tries the display, so that failure becomes a plain message.
 * dropWindowManagerStateWarning() puts a filter in front of the current message handler, which
 * still receives the rest.
 */
#include "qt/display.h"

#include <cstdlib>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace vantrel::qt
{
    namespace
    {
        // Set when the filter is installed and called by it for each message that passes.
        QtMessageHandler earlierHandler = nullptr;
        constexpr QLatin1String UnhandledClientMessage {"Unhandled client message:"};

        // openbox and Xfce ask every window to change its state the way KDE once did; Qt
        // has no use for it and says so each time.
        bool windowManagerStateWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
        {
            // The null test must come before the string_view, which cannot be made from a null
            // pointer. The text is compared whole after trimming, so other unhandled client
            // messages still get through.
            return (type == QtWarningMsg) && (context.category != nullptr)
                    && (std::string_view {context.category} == "qt.qpa.xcb") && text.startsWith(UnhandledClientMessage)
                    && (text.mid(UnhandledClientMessage.size()).trimmed() == QLatin1String("\"_KDE_WM_CHANGE_STATE\""));
        }

        void filteredHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
        {
            if (!windowManagerStateWarning(type, context, text))
                earlierHandler(type, context, text);
        }
    }

    void dropWindowManagerStateWarning()
    {
        const QtMessageHandler earlier = qInstallMessageHandler(filteredHandler);
        // A second call gets the filter itself back; storing that would make it call itself
        // without end.
        if (earlier != filteredHandler)
            earlierHandler = earlier;
    }

    bool choosePlatform(std::string &message)
    {
        // A Wayland session that offers an X display runs the program on XWayland.
        const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
        // A platform named on purpose, such as "offscreen", is kept and needs no display. Unset,
        // "xcb" and "wayland" all end as "xcb".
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
        // xcb_connect reports failure through the connection's error state, not a null pointer,
        // and even a failed connection has to be released with xcb_disconnect.
        const bool reachable = (xcb_connection_has_error(connection) == 0);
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
