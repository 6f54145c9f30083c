#include "qt/qt_user_api.h"

#include <algorithm>
#include <vector>

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include "qt/qt_toolkit.h"
#include "qt/window_stacking.h"

namespace vantrel::qt
{
    namespace
    {
        // The stacking generation at which each window kept on top was last checked.
        struct CheckedWindow
        {
            QPointer<QWidget> window;
            std::uint64_t generation = 0;
            int callsSinceCheck = 0;
        };

        // A stacking change the watch did not see (or a raise the window manager did not
        // carry out) is caught by a check at least this often: twice a second at 100 Hz.
        constexpr int CallsBetweenChecks = 50;

        std::vector<CheckedWindow> &checkedWindows()
        {
            static std::vector<CheckedWindow> windows;
            return windows;
        }

        // A window kept on top is raised when it has just been shown, or when the stacking
        // has changed since it was last checked (or it has not been checked for a while) and
        // another window now lies above it; where the platform does not report the stacking,
        // always.
        bool needsRaise(QWidget *window, bool justShown)
        {
            const std::optional<std::uint64_t> generation = stackingGeneration();
            if (!generation)
                return true;
            std::vector<CheckedWindow> &windows = checkedWindows();
            std::erase_if(windows, [](const CheckedWindow &checked) { return checked.window.isNull(); });
            auto found = std::find_if(windows.begin(), windows.end(),
                    [window](const CheckedWindow &checked) { return checked.window == window; });
            if (found == windows.end())
            {
                windows.push_back({window, *generation});
                return justShown || coveredByAnotherWindow(window);
            }
            const bool due = (found->generation != *generation) || (++found->callsSinceCheck >= CallsBetweenChecks);
            if (due)
                found->callsSinceCheck = 0;
            found->generation = *generation;
            return justShown || (due && coveredByAnotherWindow(window));
        }
    }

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
    // window manager stay idle when the call comes a hundred times a second.
    std::int32_t QtUserApi::SetWindowPos(
            winapi::Handle handle, std::intptr_t insertAfter, int x, int y, int cx, int cy, std::uint32_t flags)
    {
        QWidget *window = m_toolkit.window(handle);
        if (window == nullptr)
            return 0;
        const QRect wanted(x, y, cx, cy);
        if (window->geometry() != wanted)
            window->setGeometry(wanted);
        bool shown = false;
        if (((flags & winapi::SWP_SHOWWINDOW) != 0) && !window->isVisible())
        {
            window->setAttribute(Qt::WA_ShowWithoutActivating, (flags & winapi::SWP_NOACTIVATE) != 0);
            window->show();
            shown = true;
        }
        if ((insertAfter == winapi::HWND_TOPMOST) && needsRaise(window, shown))
            window->raise();
        return 1;
    }
}
