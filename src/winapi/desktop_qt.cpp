/*
 * Carries out the desktop calls with Qt and turns clicks on tray icons into Windows mouse-message
 * codes. The caller registers a notify window and an icon, puts the returned handles into a
 * NOTIFYICONDATA record and passes it with NIM_ADD. From then on Qt's activated signal goes
 * through the entry's TrayActivation and deliver() to the registered handler. Entries are looked
 * up by key again for each event, because a handler may remove its own icon. Message boxes and
 * menus run nested event loops, so other events are handled before those calls return.
 */
#include "winapi/desktop_qt.h"

#include <algorithm>
#include <cstring>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTimer>

namespace vantrel::winapi
{
    namespace
    {
        // Packs the window handle into the upper 32 bits and the icon id into the lower: window 1
        // with id 2 gives 0x100000002, so two windows may use the same id.
        std::uint64_t trayKey(const NOTIFYICONDATA &data)
        {
            return (std::uint64_t {data.hWnd} << 32U) | data.uID;
        }

        std::int64_t monotonicMs()
        {
            // Starts at the first call, which therefore reads about 0; only differences between
            // readings mean anything.
            static QElapsedTimer clock = [] {
                QElapsedTimer started;
                started.start();
                return started;
            }();
            return clock.elapsed();
        }

        QString tipText(const NOTIFYICONDATA &data)
        {
            // Stops at the first NUL or at the end of the array, so a tip that fills all 64 bytes
            // without a terminator is still read within bounds.
            const auto *end = std::find(std::begin(data.szTip), std::end(data.szTip), '\0');
            return QString::fromLocal8Bit(data.szTip, static_cast<qsizetype>(end - std::begin(data.szTip)));
        }
    }

    DesktopQt::DesktopQt() = default;

    DesktopQt::~DesktopQt() = default;

    std::uint32_t DesktopQt::registerNotifyWindow(NotifyHandler handler)
    {
        // Windows and icons draw on one counter, so their handles do not coincide.
        const std::uint32_t handle = m_nextHandle++;
        m_notifyWindows.emplace(handle, std::move(handler));
        return handle;
    }

    void DesktopQt::unregisterNotifyWindow(std::uint32_t handle)
    {
        m_notifyWindows.erase(handle);
    }

    std::uint32_t DesktopQt::registerIcon(const QIcon &icon)
    {
        const std::uint32_t handle = m_nextHandle++;
        m_icons.emplace(handle, icon);
        return handle;
    }

    // Returns 1 when an icon was added or removed, and 0 for a null record, a wrong cbSize, a
    // second NIM_ADD of a key, NIM_DELETE of an unknown key or another message.
    std::int32_t DesktopQt::Shell_NotifyIconA(std::uint32_t message, NOTIFYICONDATA *data)
    {
        if ((data == nullptr) || (data->cbSize != sizeof(NOTIFYICONDATA)))
            return 0;
        const std::uint64_t key = trayKey(*data);
        if (message == NIM_DELETE)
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
        if ((message != NIM_ADD) || m_trayIcons.contains(key))
            return 0;

        TrayEntry &entry = m_trayIcons[key];
        entry.window = data->hWnd;
        // Without NIF_MESSAGE the stored message is 0, which deliver() takes as "send nothing".
        entry.callbackMessage = ((data->uFlags & NIF_MESSAGE) != 0) ? data->uCallbackMessage : 0;
        entry.icon = std::make_unique<QSystemTrayIcon>();
        if ((data->uFlags & NIF_ICON) != 0)
        {
            const auto icon = m_icons.find(data->hIcon);
            if (icon != m_icons.end())
                entry.icon->setIcon(icon->second);
        }
        if ((data->uFlags & NIF_TIP) != 0)
            entry.icon->setToolTip(tipText(*data));

        // The lambda holds the key, not the entry, since the entry may be erased while the icon
        // object still waits for deleteLater(). The icon as context object ends the connection
        // with it.
        QObject::connect(entry.icon.get(), &QSystemTrayIcon::activated, entry.icon.get()
                , [this, key](QSystemTrayIcon::ActivationReason reason) {
            const auto found = m_trayIcons.find(key);
            if (found == m_trayIcons.end())
                return;
            TrayActivation &activation = found->second.activation;
            switch (reason)
            {
            case QSystemTrayIcon::Trigger:
                // When single() answers true, a zero-delay call is queued that sends
                // WM_LBUTTONDBLCLK if deferredDoubleClick() then confirms it.
                if (activation.single(monotonicMs(), QGuiApplication::styleHints()->mouseDoubleClickInterval()))
                {
                    // The icon owns the pending call: it goes with the icon.
                    QTimer::singleShot(0, found->second.icon.get(), [this, key] {  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
                        const auto again = m_trayIcons.find(key);
                        if ((again != m_trayIcons.end()) && again->second.activation.deferredDoubleClick())
                            deliver(key, WM_LBUTTONDBLCLK);
                    });
                }
                // Sent after the queueing, so that the queued double click can still run if this
                // handler opens a nested event loop. The handler may also erase the entry: nothing
                // after deliver() may touch activation or found.
                deliver(key, WM_LBUTTONDOWN);
                break;
            case QSystemTrayIcon::DoubleClick:
                activation.doubleClick();
                deliver(key, WM_LBUTTONDBLCLK);
                break;
            case QSystemTrayIcon::Context:
                activation.interrupt();
                deliver(key, WM_RBUTTONUP);
                break;
            default:
                break;
            }
        });
        entry.icon->show();
        return 1;
    }

    void DesktopQt::deliver(std::uint64_t key, std::int32_t code)
    {
        // Both lookups happen at delivery time: an icon or window that has gone since the click
        // ends the call quietly.
        const auto entry = m_trayIcons.find(key);
        if ((entry == m_trayIcons.end()) || (entry->second.callbackMessage == 0))
            return;
        const auto window = m_notifyWindows.find(entry->second.window);
        if (window == m_notifyWindows.end())
            return;
        // The handler may run nested event loops and remove the icon meanwhile: call a copy.
        const NotifyHandler handler = window->second;
        handler(entry->second.callbackMessage, code);
    }

    std::int32_t DesktopQt::GetCursorPos(POINT *point)
    {
        if (point == nullptr)
            return 0;
        const QPoint position = QCursor::pos();
        point->x = position.x();
        point->y = position.y();
        return 1;
    }

    ScreenMetrics DesktopQt::screen() const
    {
        ScreenMetrics metrics;
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Without a screen the defaults stand: size 0 and 15 twips per pixel.
        if (screen == nullptr)
            return metrics;
        // An inch has 1440 twips: 96 dpi gives 15 and 144 dpi gives 10. The floor of 1 keeps very
        // high densities from rounding to 0, which would make the sizes 0 as well.
        const auto twipsPerPixel = [](qreal dotsPerInch) {
            return (dotsPerInch > 0) ? std::max(1, qRound(1440.0 / dotsPerInch)) : 15;
        };
        metrics.twipsPerPixelX = twipsPerPixel(screen->logicalDotsPerInchX());
        metrics.twipsPerPixelY = twipsPerPixel(screen->logicalDotsPerInchY());
        metrics.widthTwips = screen->geometry().width() * metrics.twipsPerPixelX;
        metrics.heightTwips = screen->geometry().height() * metrics.twipsPerPixelY;
        return metrics;
    }

    void DesktopQt::beep()
    {
        QApplication::beep();
    }

    int DesktopQt::messageBox(const QString &text, int style, const QString &title)
    {
        QMessageBox box;
        box.setWindowTitle(title);
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        // The style's low four bits choose the buttons and the next four the icon: 21 (16 + 5) is
        // a stop icon with Retry and Cancel.
        if ((style & 0xF0) == MB_ICONSTOP)
            box.setIcon(QMessageBox::Critical);
        if ((style & 0x0F) == MB_RETRYCANCEL)
        {
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Retry);
            // Closing the box with Escape then counts as Cancel and returns IDCANCEL.
            box.setEscapeButton(QMessageBox::Cancel);
        }
        else
        {
            box.setStandardButtons(QMessageBox::Ok);
        }
        switch (box.exec())
        {
        case QMessageBox::Retry:
            return IDRETRY;
        case QMessageBox::Cancel:
            return IDCANCEL;
        default:
            return IDOK;
        }
    }

    void DesktopQt::popupMenu(QMenu *menu, QAction *defaultItem)
    {
        // A null defaultItem leaves the menu without a default; menu itself must not be null.
        menu->setDefaultAction(defaultItem);
        menu->exec(QCursor::pos());
    }
}
