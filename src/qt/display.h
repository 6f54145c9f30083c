#pragma once

#include <string>

namespace vantrel::qt
{
    // Chooses the platform plugin before the application object exists: the readout must be
    // placed and kept on top, which only X11 allows, so a Wayland session runs on XWayland.
    // Returns false, with a message for the user, when there is no display to run on.
    bool choosePlatform(std::string &message);

    // Drops the one warning the X11 platform gives on every run under openbox and Xfce, for
    // a window manager's request it has no use for ("Unhandled client message:
    // "_KDE_WM_CHANGE_STATE""); every other message goes where it went before.
    void dropWindowManagerStateWarning();
}
