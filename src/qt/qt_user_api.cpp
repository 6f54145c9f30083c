#include "qt/qt_user_api.h"

#include <QCursor>
#include <QWidget>

#include "qt/qt_form.h"
#include "qt/qt_toolkit.h"
#include "qt/window_stacking.h"

namespace vantrel::qt
{
    QtUserApi::QtUserApi(QtToolkit &toolkit)
        : m_toolkit {toolkit}
        , m_trayIcons {toolkit}
    { }

    QtUserApi::~QtUserApi() = default;

    std::int32_t QtUserApi::Shell_NotifyIconA(std::uint32_t message, winapi::NOTIFYICONDATA *data)
    {
        if ((data == nullptr) || (data->cbSize != sizeof(winapi::NOTIFYICONDATA)))
            return 0;
        switch (message)
        {
        case winapi::NIM_ADD:
            return m_trayIcons.add(*data);
        case winapi::NIM_DELETE:
            return m_trayIcons.remove(*data);
        default:
            return 0;
        }
    }

    std::int32_t QtUserApi::GetCursorPos(winapi::POINT *point)
    {
        if (point == nullptr)
            return 0;
        const QPoint position = QCursor::pos();
        point->x = position.x();
        point->y = position.y();
        return 1;
    }

    // Requests that would change nothing are left out, so that the window system and the
    // window manager stay idle while the strip's refresh finds everything in its place.
    std::int32_t QtUserApi::SetWindowPos(
            winapi::Handle handle, std::intptr_t insertAfter, int x, int y, int cx, int cy, std::uint32_t flags)
    {
        QWidget *window = m_toolkit.window(handle);
        if (window == nullptr)
            return 0;
        const QRect wanted(x, y, cx, cy);
        if (window->geometry() != wanted)
        {
            expectPlace(window, wanted.topLeft());
            window->setGeometry(wanted);
        }
        bool shown = false;
        if (((flags & winapi::SWP_SHOWWINDOW) != 0) && !window->isVisible())
        {
            window->setAttribute(Qt::WA_ShowWithoutActivating, (flags & winapi::SWP_NOACTIVATE) != 0);
            window->show();
            shown = true;
        }
        if (insertAfter == winapi::HWND_TOPMOST)
            keepOnTop(window, shown);
        sendRequests();
        return 1;
    }
}
