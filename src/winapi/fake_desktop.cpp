/*
 * Stands in for the desktop without showing a tray, message box or menu: calls are noted in public
 * fields, and answers come from values and callbacks that the test sets beforehand. A test adds a
 * tray icon through Shell_NotifyIconA() and then plays clicks with sendTrayNotification(), which
 * calls the registered handler directly.
 */
#include "winapi/fake_desktop.h"

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace vantrel::winapi
{
    void FakeDesktop::sendTrayNotification(std::int32_t code)
    {
        if (!m_trayShown)
            return;
        const auto window = m_notifyWindows.find(m_tray.hWnd);
        if (window == m_notifyWindows.end())
            return;
        // A copy, so the handler may unregister its own window while it runs.
        const NotifyHandler handler = window->second;
        handler(m_tray.uCallbackMessage, code);
    }

    bool FakeDesktop::trayIconShown() const
    {
        return m_trayShown;
    }

    QString FakeDesktop::trayTip() const
    {
        // NIM_DELETE keeps the record, so the last tip can still be read after removal.
        const auto *end = std::find(std::begin(m_tray.szTip), std::end(m_tray.szTip), '\0');
        return QString::fromLatin1(m_tray.szTip, static_cast<qsizetype>(end - std::begin(m_tray.szTip)));
    }

    std::uint32_t FakeDesktop::registerNotifyWindow(NotifyHandler handler)
    {
        const std::uint32_t handle = m_nextHandle++;
        m_notifyWindows.emplace(handle, std::move(handler));
        return handle;
    }

    void FakeDesktop::unregisterNotifyWindow(std::uint32_t handle)
    {
        m_notifyWindows.erase(handle);
    }

    std::uint32_t FakeDesktop::registerIcon(const QIcon &)
    {
        return m_nextHandle++;
    }

    std::int32_t FakeDesktop::Shell_NotifyIconA(std::uint32_t message, NOTIFYICONDATA *data)
    {
        if ((data == nullptr) || (data->cbSize != sizeof(NOTIFYICONDATA)))
            return 0;
        if (message == NIM_ADD)
        {
            // Unlike the Qt desktop, a repeated NIM_ADD succeeds and replaces the record;
            // NIM_DELETE likewise succeeds and counts with no icon shown.
            ++trayAdds;
            m_tray = *data;
            m_trayShown = true;
            return 1;
        }
        if (message == NIM_DELETE)
        {
            ++trayDeletes;
            m_trayShown = false;
            return 1;
        }
        return 0;
    }

    std::int32_t FakeDesktop::GetCursorPos(POINT *point)
    {
        *point = cursor;
        return 1;
    }

    std::int32_t FakeDesktop::SetWindowPos(QWidget *window, std::intptr_t insertAfter, int x, int y, int cx, int cy
            , std::uint32_t flags)
    {
        // Recorded before the null check, so calls without a window are noted too.
        windowPositions.push_back({window, insertAfter, x, y, cx, cy, flags});
        if (window != nullptr)
        {
            window->setGeometry(x, y, cx, cy);
            if ((flags & SWP_SHOWWINDOW) != 0)
                window->show();
        }
        return 1;
    }

    ScreenMetrics FakeDesktop::screen() const
    {
        return screenMetrics;
    }

    void FakeDesktop::beep()
    {
        ++beeps;
    }

    int FakeDesktop::messageBox(const QString &text, int style, const QString &title)
    {
        const MessageBoxCall call {text, style, title};
        messageBoxes.push_back(call);
        // Runs before the answer is picked, so the callback can still queue the answer for this
        // very box.
        if (onMessageBox)
            onMessageBox(call);
        // With no answer queued, a Retry/Cancel box gives IDRETRY; a test of a retry loop must
        // queue IDCANCEL or otherwise end it.
        if (messageBoxAnswers.empty())
            return ((style & 0x0F) == MB_RETRYCANCEL) ? IDRETRY : IDOK;
        const int answer = messageBoxAnswers.front();
        messageBoxAnswers.pop_front();
        return answer;
    }

    void FakeDesktop::popupMenu(QMenu *menu, QAction *defaultItem)
    {
        menu->setDefaultAction(defaultItem);
        menuDefaults.push_back(defaultItem);
        if (!chooseMenuItem)
            return;
        // The item's handlers run inside trigger(), before this call returns.
        if (QAction *chosen = chooseMenuItem(menu))
            chosen->trigger();
    }
}
