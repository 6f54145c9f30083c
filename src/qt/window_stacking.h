#pragma once

#include <functional>

class QObject;
class QPoint;
class QWidget;

namespace vantrel::qt
{
    // Keeping a window above all others, shown and on every workspace. On X11 the window system
    // reports each change of the desktop's top-level windows, so a window is looked at only after
    // such a change; where the platform cannot tell (the offscreen platform of the tests,
    // Wayland), a window kept on top is raised at every call.

    // Calls back, once control is back in the event loop, after the window system reported a
    // change that may have covered or hidden a window: a top-level window mapped, unmapped,
    // moved, restacked or reparented (menus and tooltips left out), or one of the program's
    // windows changed state. Never where the platform cannot tell. Stops when the context goes.
    void watchStacking(QObject *context, std::function<void()> onChange);

    // Keeps the shown window above the others, and shown: raises it when it has just been shown,
    // or when a window that overlaps it lies above it; shows it again, without taking the
    // keyboard focus, when someone else (the window manager) hid or iconified it. It looks only
    // when something changed since it last looked, or when its last raise has not yet been seen
    // to work, so that a desktop at rest costs no request. The requests go out at once.
    void keepOnTop(QWidget *window, bool justShown);

    // Asks the window manager to show the window on every workspace; called before each map.
    void showOnEveryWorkspace(QWidget *window);

    // Asks the window manager (and the panels' task lists) to give the window no taskbar
    // button; called before each map, as the window manager drops the state on unmap.
    void leaveOffTaskbar(QWidget *window);

    // Sends the requests made so far to the window system now: a request made from a timer's
    // tick would otherwise wait for the next event from the window system.
    void sendRequests();
}
