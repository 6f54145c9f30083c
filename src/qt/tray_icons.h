#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include <QObject>
#include <QPoint>
#include <QString>

#include "qt/tray_activation.h"
#include "winapi/records.h"

class QDBusServiceWatcher;
class QSystemTrayIcon;

namespace vantrel::qt
{
    class QtToolkit;
    class StatusNotifierItem;

    // The tray icons of Shell_NotifyIconA on Linux: a StatusNotifierItem while a status-notifier
    // watcher is on the session bus and a host shows its items (KDE Plasma, LXQt, Xfce, GNOME
    // with the AppIndicator extension), else an XEmbed icon (QSystemTrayIcon) in the
    // notification area of an X11 panel. The icons move from one to the other whenever the
    // watcher comes or goes, as when the panel starts a few seconds after the program at
    // log-in; the XEmbed icon stays until the watcher has taken the item, so a watcher that
    // never answers does not leave the program without an icon. Each mouse notification reaches the icon's window
    // from the event loop, never from inside Qt's tray or D-Bus handlers: the tray menu and the
    // message box run nested loops, and the tray host may go away (or the icon be removed)
    // while they run.
    class TrayIcons final : public QObject
    {
        Q_OBJECT

    public:
        explicit TrayIcons(QtToolkit &toolkit);
        ~TrayIcons() override;
        TrayIcons(const TrayIcons &) = delete;
        TrayIcons &operator=(const TrayIcons &) = delete;
        TrayIcons(TrayIcons &&) = delete;
        TrayIcons &operator=(TrayIcons &&) = delete;

        // NIM_ADD and NIM_DELETE; 1 when done, 0 when not (a second add, an unknown icon).
        std::int32_t add(const winapi::NOTIFYICONDATA &data);
        std::int32_t remove(const winapi::NOTIFYICONDATA &data);

    protected:
        // The mouse on an XEmbed icon's own widget: the codes of the press, the release and
        // the double-click, so the menu opens on the right button's release.
        bool eventFilter(QObject *watched, QEvent *event) override;

    private slots:
        // The watcher's signal that a host has come.
        void hostRegistered();

    private:
        struct Notification
        {
            std::uint64_t key = 0;
            std::int32_t code = 0;
            std::optional<QPoint> place;
            std::optional<int> choice;   // the item chosen in a host's own menu
        };

        struct Entry
        {
            winapi::Handle window = 0;
            std::uint32_t callbackMessage = 0;
            bool programIcon = false;
            QString tip;
            std::unique_ptr<QSystemTrayIcon> xembed;
            std::unique_ptr<StatusNotifierItem> item;
            TrayActivation activation;
        };

        void show(std::uint64_t key, Entry &entry);
        void showXEmbed(Entry &entry);
        // False when the bus would not take the item.
        bool showItem(std::uint64_t key, Entry &entry);
        void itemAccepted(std::uint64_t key);
        void itemRefused(std::uint64_t key, const QString &why);
        void watcherOwnerChanged(const QString &newOwner);
        // The icon whose XEmbed widget this is, if it is one.
        std::optional<std::uint64_t> xembedKeyOf(const QObject *widget) const;
        // Queues the code for the icon's window; a menu it opens appears at place, or at the
        // cursor, or answers with the choice at once.
        void post(std::uint64_t key, std::int32_t code, std::optional<QPoint> place = std::nullopt,
                std::optional<int> choice = std::nullopt);
        Q_INVOKABLE void deliverNext();
        void deliver(const Notification &notification);
        // Greys out the host's menu of each icon whose callback is running (its box or menu
        // is open), from the event loop, so that a quick notification changes nothing.
        void updateMenusLater();

        QtToolkit &m_toolkit;
        std::map<std::uint64_t, Entry> m_entries;   // by window handle and icon id
        std::deque<Notification> m_pending;
        std::map<std::uint64_t, int> m_delivering;   // callbacks running, by icon
        std::unique_ptr<QDBusServiceWatcher> m_watcher;
        bool m_watcherPresent = false;
        bool m_filtering = false;
        const QObject *m_lastPressOn = nullptr;   // the widget of the last press, if it was an icon's
    };
}
