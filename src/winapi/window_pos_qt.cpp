/*
 * Moves, shows and raises a Qt widget in answer to a Win32-style placement call, giving 0 for a
 * null window and 1 otherwise.
 */
#include "winapi/desktop_qt.h"

#include <QRect>
#include <QWidget>

namespace vantrel::winapi
{
    std::int32_t DesktopQt::SetWindowPos(QWidget *window, std::intptr_t insertAfter, int x, int y, int cx, int cy
            , std::uint32_t flags)
    {
        if (window == nullptr)
            return 0;
        const QRect wanted(x, y, cx, cy);
        if (window->geometry() != wanted)
            window->setGeometry(wanted);
        if (((flags & SWP_SHOWWINDOW) != 0) && !window->isVisible())
        {
            // Set before show(), which reads the attribute to decide on activation.
            window->setAttribute(Qt::WA_ShowWithoutActivating, (flags & SWP_NOACTIVATE) != 0);
            window->show();
        }
        if (insertAfter == HWND_TOPMOST)
            window->raise();
        return 1;
    }
}
