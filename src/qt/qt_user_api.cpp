#include "qt/qt_user_api.h"

#include <algorithm>
#include <iterator>

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "qt/pictures.h"
#include "qt/qt_form.h"
#include "qt/qt_toolkit.h"
#include "qt/window_stacking.h"

namespace vantrel::qt
{
    namespace
    {
        std::uint64_t trayKey(const winapi::NOTIFYICONDATA &data)
        {
            return (std::uint64_t {data.hWnd} << 32U) | data.uID;
        }

        std::int64_t monotonicMs()
        {
            static QElapsedTimer clock = [] {
                QElapsedTimer started;
                started.start();
                return started;
            }();
            return clock.elapsed();
        }

        // The record's tip up to its NUL.
        QString tipText(const winapi::NOTIFYICONDATA &data)
        {
            const auto *end = std::find(std::begin(data.szTip), std::end(data.szTip), '\0');
            return QString::fromLocal8Bit(data.szTip, static_cast<qsizetype>(end - std::begin(data.szTip)));
        }
    }

    QtUserApi::QtUserApi(QtToolkit &toolkit)
        : m_toolkit {toolkit}
    { }

    QtUserApi::~QtUserApi() = default;

    std::int32_t QtUserApi::Shell_NotifyIconA(std::uint32_t message, winapi::NOTIFYICONDATA *data)
    {
        if ((data == nullptr) || (data->cbSize != sizeof(winapi::NOTIFYICONDATA)))
            return 0;
        const std::uint64_t key = trayKey(*data);
        if (message == winapi::NIM_DELETE)
        {
            const auto entry = m_trayIcons.find(key);
            if (entry == m_trayIcons.end())
                return 0;
            // The removal may come from a handler of this icon's own click (the tray menu's
            // "Quit"): the icon goes once that click has been handled, before the program ends.
            entry->second.icon.release()->deleteLater();
            m_trayIcons.erase(entry);
            return 1;
        }
        if ((message != winapi::NIM_ADD) || m_trayIcons.contains(key))
            return 0;

        TrayEntry &entry = m_trayIcons[key];
        entry.window = data->hWnd;
        entry.callbackMessage = ((data->uFlags & winapi::NIF_MESSAGE) != 0) ? data->uCallbackMessage : 0;
        entry.icon = std::make_unique<QSystemTrayIcon>();
        if (((data->uFlags & winapi::NIF_ICON) != 0) && (data->hIcon == m_toolkit.programIconHandle()))
            entry.icon->setIcon(programIcon());
        if ((data->uFlags & winapi::NIF_TIP) != 0)
            entry.icon->setToolTip(tipText(*data));

        QObject::connect(entry.icon.get(), &QSystemTrayIcon::activated, entry.icon.get(),
                [this, key](QSystemTrayIcon::ActivationReason reason) {
                    const auto found = m_trayIcons.find(key);
                    if (found == m_trayIcons.end())
                        return;
                    TrayActivation &activation = found->second.activation;
                    switch (reason)
                    {
                    case QSystemTrayIcon::Trigger:
                        if (activation.single(monotonicMs(), QGuiApplication::styleHints()->mouseDoubleClickInterval()))
                        {
                            // The icon owns the pending call: it goes with the icon.
                            QTimer::singleShot(0, found->second.icon.get(),
                                    [this, key] {   // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
                                        const auto again = m_trayIcons.find(key);
                                        if ((again != m_trayIcons.end())
                                                && again->second.activation.deferredDoubleClick())
                                            deliver(key, winapi::WM_LBUTTONDBLCLK);
                                    });
                        }
                        deliver(key, winapi::WM_LBUTTONDOWN);
                        break;
                    case QSystemTrayIcon::DoubleClick:
                        activation.doubleClick();
                        deliver(key, winapi::WM_LBUTTONDBLCLK);
                        break;
                    case QSystemTrayIcon::Context:
                        activation.interrupt();
                        deliver(key, winapi::WM_RBUTTONUP);
                        break;
                    default:
                        break;
                    }
                });
        entry.icon->show();
        return 1;
    }

    void QtUserApi::deliver(std::uint64_t key, std::int32_t code)
    {
        const auto entry = m_trayIcons.find(key);
        if ((entry == m_trayIcons.end()) || (entry->second.callbackMessage == 0))
            return;
        m_toolkit.sendMessage(entry->second.window, entry->second.callbackMessage, code);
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
