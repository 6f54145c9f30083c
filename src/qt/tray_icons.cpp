#include "qt/tray_icons.h"

#include <algorithm>
#include <iterator>

#include <cstdio>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QWidget>

#include "qt/host_place.h"
#include "qt/pictures.h"
#include "qt/qt_toolkit.h"
#include "qt/status_notifier_item.h"

namespace vantrel::qt
{
    namespace
    {
        std::uint64_t keyOf(const winapi::NOTIFYICONDATA &data)
        {
            return (std::uint64_t {data.hWnd} << 32U) | data.uID;
        }

        // The record's tip up to its NUL.
        QString tipText(const winapi::NOTIFYICONDATA &data)
        {
            const auto *end = std::find(std::begin(data.szTip), std::end(data.szTip), '\0');
            return QString::fromLocal8Bit(data.szTip, static_cast<qsizetype>(end - std::begin(data.szTip)));
        }

        const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
        const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");

        std::int64_t monotonicMs()
        {
            static const QElapsedTimer clock = [] {
                QElapsedTimer started;
                started.start();
                return started;
            }();
            return clock.elapsed();
        }

        // The mouse message of a press, release or double-click of a button, or 0.
        std::int32_t mouseCode(QEvent::Type type, Qt::MouseButton button)
        {
            int first = 0;
            switch (button)
            {
            case Qt::LeftButton:
                first = winapi::WM_LBUTTONDOWN;
                break;
            case Qt::RightButton:
                first = winapi::WM_RBUTTONDOWN;
                break;
            case Qt::MiddleButton:
                first = winapi::WM_MBUTTONDOWN;
                break;
            default:
                return 0;
            }
            switch (type)
            {
            case QEvent::MouseButtonPress:
                return first;
            case QEvent::MouseButtonRelease:
                return first + 1;
            case QEvent::MouseButtonDblClick:
                return first + 2;
            default:
                return 0;
            }
        }
    }

    TrayIcons::TrayIcons(QtToolkit &toolkit)
        : m_toolkit {toolkit}
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || (bus.interface() == nullptr))
            return;
        m_watcher =
                std::make_unique<QDBusServiceWatcher>(WatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange);
        QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &newOwner) { watcherOwnerChanged(newOwner); });
        m_watcherPresent = bus.interface()->isServiceRegistered(WatcherService);
        // A watcher without a host takes no item; the first host to come is the time to
        // offer it again.
        bus.connect(WatcherService, WatcherPath, WatcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
                SLOT(hostRegistered()));
    }

    TrayIcons::~TrayIcons() = default;

    std::int32_t TrayIcons::add(const winapi::NOTIFYICONDATA &data)
    {
        const std::uint64_t key = keyOf(data);
        if (m_entries.contains(key))
            return 0;
        Entry &entry = m_entries[key];
        entry.window = data.hWnd;
        entry.callbackMessage = ((data.uFlags & winapi::NIF_MESSAGE) != 0) ? data.uCallbackMessage : 0;
        entry.programIcon = ((data.uFlags & winapi::NIF_ICON) != 0) && (data.hIcon == m_toolkit.programIconHandle());
        if ((data.uFlags & winapi::NIF_TIP) != 0)
            entry.tip = tipText(data);
        show(key, entry);
        return 1;
    }

    // The notifications reach the behaviour from the event loop, so no Qt tray handler is on
    // the stack here: the icon can go at once, and does not linger in the panel.
    std::int32_t TrayIcons::remove(const winapi::NOTIFYICONDATA &data)
    {
        return (m_entries.erase(keyOf(data)) > 0) ? 1 : 0;
    }

    // With a watcher the XEmbed icon, if there is one, stays until the watcher has taken the
    // item; if there is none, the watcher's refusal or silence brings it.
    void TrayIcons::show(std::uint64_t key, Entry &entry)
    {
        entry.item.reset();
        if (!m_watcherPresent || !showItem(key, entry))
            showXEmbed(entry);
    }

    void TrayIcons::showXEmbed(Entry &entry)
    {
        entry.item.reset();
        if (entry.xembed)
            return;
        if (!m_filtering)
        {
            // Qt's XEmbed widget comes and goes with the panel; the application sees its events.
            m_filtering = true;
            qApp->installEventFilter(this);
        }
        entry.xembed = std::make_unique<QSystemTrayIcon>();
        if (entry.programIcon)
            entry.xembed->setIcon(programIcon());
        entry.xembed->setToolTip(entry.tip);
        entry.xembed->show();
    }

    bool TrayIcons::showItem(std::uint64_t key, Entry &entry)
    {
        StatusNotifierItem::Callbacks callbacks;
        callbacks.onActivate = [this, key] {
            const auto found = m_entries.find(key);
            if (found == m_entries.end())
                return;
            const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
            for (const std::int32_t code : found->second.activation.activate(monotonicMs(), interval))
                post(key, code);
        };
        callbacks.onContextMenu = [this, key](QPoint place) {
            const auto found = m_entries.find(key);
            if (found == m_entries.end())
                return;
            found->second.activation.interrupt();
            post(key, winapi::WM_RBUTTONDOWN);
            post(key, winapi::WM_RBUTTONUP, placeOnScreens(place));
        };
        // As a choice in the menu that the right-button release pops up: through the tray
        // callback, whose busy rule holds for the host's menu too.
        callbacks.onMenuChosen = [this, key](int index) {
            const auto found = m_entries.find(key);
            if (found == m_entries.end())
                return;
            found->second.activation.interrupt();
            post(key, winapi::WM_RBUTTONDOWN);
            post(key, winapi::WM_RBUTTONUP, std::nullopt, index);
        };
        callbacks.onAccepted = [this, key] { itemAccepted(key); };
        callbacks.onRefused = [this, key](const QString &why) { itemRefused(key, why); };
        const std::optional<toolkit::Menu> &menu = m_toolkit.trayMenu();
        auto item = std::make_unique<StatusNotifierItem>(entry.tip, entry.programIcon ? programIcon() : QIcon(),
                menu ? menu->items : std::vector<std::string> {}, std::move(callbacks));
        QString why;
        if (!item->registerWithWatcher(why))
        {
            std::fprintf(stderr,
                    "vantrel: the tray icon cannot be offered on the session bus (%s); "
                    "using the X11 notification area.\n",
                    qPrintable(why));
            return false;
        }
        entry.item = std::move(item);
        return true;
    }

    // A host shows the item now: the XEmbed icon would be a second one (Xfce's panel hosts
    // both kinds).
    void TrayIcons::itemAccepted(std::uint64_t key)
    {
        const auto found = m_entries.find(key);
        if (found != m_entries.end())
            found->second.xembed.reset();
    }

    void TrayIcons::itemRefused(std::uint64_t key, const QString &why)
    {
        const auto found = m_entries.find(key);
        if ((found == m_entries.end()) || !found->second.item)
            return;
        std::fprintf(stderr,
                "vantrel: the status-notifier watcher did not take the tray icon (%s); "
                "using the X11 notification area.\n",
                qPrintable(why));
        // This runs inside the item's own handler of the watcher's answer: it goes once that
        // handler is done.
        found->second.item.release()->deleteLater();
        showXEmbed(found->second);
    }

    // A new watcher knows no items: each icon registers afresh; with none, the icons go back
    // to the X11 notification area.
    void TrayIcons::watcherOwnerChanged(const QString &newOwner)
    {
        m_watcherPresent = !newOwner.isEmpty();
        for (auto &[key, entry] : m_entries)
            show(key, entry);
    }

    void TrayIcons::hostRegistered()
    {
        for (auto &[key, entry] : m_entries)
            if (!entry.item)
                show(key, entry);
    }

    std::optional<std::uint64_t> TrayIcons::xembedKeyOf(const QObject *widget) const
    {
        // Qt's own class for the widget that docks in the panel.
        if (!widget->inherits("QSystemTrayIconSys"))
            return std::nullopt;
        // Qt's widget carries its icon's tip; with a single icon that icon is the one.
        std::optional<std::uint64_t> only;
        int icons = 0;
        for (const auto &[key, entry] : m_entries)
        {
            if (!entry.xembed)
                continue;
            ++icons;
            only = key;
            if (static_cast<const QWidget *>(widget)->toolTip() == entry.tip)
                return key;
        }
        return (icons == 1) ? only : std::nullopt;
    }

    bool TrayIcons::eventFilter(QObject *watched, QEvent *event)
    {
        QEvent::Type type = event->type();
        if ((type != QEvent::MouseButtonPress) && (type != QEvent::MouseButtonRelease)
                && (type != QEvent::MouseButtonDblClick))
            return false;
        if (!watched->isWidgetType())
            return false;
        const std::optional<std::uint64_t> key = xembedKeyOf(watched);
        if (!key)
        {
            // A press elsewhere, such as the one that closes an open menu.
            if (type != QEvent::MouseButtonRelease)
                m_lastPressOn = nullptr;
            return false;
        }
        // The click that closed a menu went to the menu: the next press on the icon is a
        // first click, even where Qt counts it as the second of a double-click.
        if ((type == QEvent::MouseButtonDblClick) && (m_lastPressOn != watched))
            type = QEvent::MouseButtonPress;
        if (type != QEvent::MouseButtonRelease)
            m_lastPressOn = watched;
        const std::int32_t code = mouseCode(type, static_cast<QMouseEvent *>(event)->button());
        if (code != 0)
            post(*key, code);
        // Qt's own handling (its activated signal, which nothing takes) goes on as usual.
        return false;
    }

    // One queued call for each notification, in their order; they run from the event loop,
    // once the current event has been handled (also inside a nested loop a handler opened).
    void TrayIcons::post(std::uint64_t key, std::int32_t code, std::optional<QPoint> place, std::optional<int> choice)
    {
        m_pending.push_back({key, code, place, choice});
        QMetaObject::invokeMethod(this, "deliverNext", Qt::QueuedConnection);
    }

    void TrayIcons::deliverNext()
    {
        if (m_pending.empty())
            return;
        const Notification next = m_pending.front();
        m_pending.pop_front();
        deliver(next);
    }

    void TrayIcons::deliver(const Notification &notification)
    {
        const auto entry = m_entries.find(notification.key);
        if ((entry == m_entries.end()) || (entry->second.callbackMessage == 0))
            return;
        ++m_delivering[notification.key];
        updateMenusLater();
        m_toolkit.setPopupPlace(notification.place);
        m_toolkit.setPopupChoice(notification.choice);
        m_toolkit.sendMessage(entry->second.window, entry->second.callbackMessage, notification.code);
        m_toolkit.setPopupChoice(std::nullopt);
        m_toolkit.setPopupPlace(std::nullopt);
        if (--m_delivering[notification.key] == 0)
            m_delivering.erase(notification.key);
        updateMenusLater();
    }

    void TrayIcons::updateMenusLater()
    {
        QMetaObject::invokeMethod(
                this,
                [this] {
                    for (const auto &[key, entry] : m_entries)
                        if (entry.item)
                            entry.item->setMenuEnabled(!m_delivering.contains(key));
                },
                Qt::QueuedConnection);
    }
}
