#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class QDBusConnection;
class QIcon;
class QTimer;

namespace vantrel::qt
{
    class DBusMenu;

    // A picture as a status-notifier host takes it: width, height and ARGB32 pixels in network
    // byte order.
    struct SniPixmap
    {
        int width = 0;
        int height = 0;
        QByteArray pixels;
    };
    using SniPixmaps = QList<SniPixmap>;

    struct SniToolTip
    {
        QString iconName;
        SniPixmaps pixmaps;
        QString title;
        QString description;
    };

    // The pictures of an icon at 32 and 64 pixels.
    SniPixmaps sniPixmaps(const QIcon &icon);

    // One tray icon offered to a status-notifier host (KDE Plasma, LXQt's and Xfce's panels,
    // GNOME's AppIndicator extension) over D-Bus, as org.kde.StatusNotifierItem at
    // /StatusNotifierItem on a bus connection of its own, under the name
    // org.kde.StatusNotifierItem-PID-N, with its menu as com.canonical.dbusmenu at /MenuBar on
    // the same connection. The host's requests come in as calls; the item answers them at once
    // and leaves the work to the callbacks, which must not run nested loops.
    class StatusNotifierItem final : public QObject
    {
        Q_OBJECT
        Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
        Q_PROPERTY(QString Category READ category)
        Q_PROPERTY(QString Id READ id)
        Q_PROPERTY(QString Title READ title)
        Q_PROPERTY(QString Status READ status)
        Q_PROPERTY(int WindowId READ windowId)
        Q_PROPERTY(QString IconName READ noName)
        Q_PROPERTY(QString IconThemePath READ noName)
        Q_PROPERTY(vantrel::qt::SniPixmaps IconPixmap READ iconPixmap)
        Q_PROPERTY(QString OverlayIconName READ noName)
        Q_PROPERTY(vantrel::qt::SniPixmaps OverlayIconPixmap READ noPixmaps)
        Q_PROPERTY(QString AttentionIconName READ noName)
        Q_PROPERTY(vantrel::qt::SniPixmaps AttentionIconPixmap READ noPixmaps)
        Q_PROPERTY(QString AttentionMovieName READ noName)
        Q_PROPERTY(vantrel::qt::SniToolTip ToolTip READ toolTip)
        Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
        Q_PROPERTY(QDBusObjectPath Menu READ menu)

    public:
        struct Callbacks
        {
            std::function<void()> onActivate;
            // The host asks for the menu at a place on the screen, in its pixels.
            std::function<void(QPoint)> onContextMenu;
            // The user chose the menu item of that index in the host's menu.
            std::function<void(int index)> onMenuChosen;
            // The watcher took the item and a host shows it.
            std::function<void()> onAccepted;
            // The watcher refused the item, did not answer in time, or has no host to show
            // it: the item is not on screen.
            std::function<void(const QString &why)> onRefused;
        };

        // How long the watcher has to take the item and say that a host shows it.
        static constexpr int AnswerTimeoutMs = 2000;

        // Without menu items the host asks for the menu with ContextMenu.
        StatusNotifierItem(
                const QString &tip, const QIcon &icon, std::vector<std::string> menuItems, Callbacks callbacks);
        ~StatusNotifierItem() override;
        StatusNotifierItem(const StatusNotifierItem &) = delete;
        StatusNotifierItem &operator=(const StatusNotifierItem &) = delete;
        StatusNotifierItem(StatusNotifierItem &&) = delete;
        StatusNotifierItem &operator=(StatusNotifierItem &&) = delete;

        // Offers the item on the bus and registers it with the watcher; false, with the
        // reason, when the bus would not take it.
        bool registerWithWatcher(QString &why);
        // Whether the menu's items can be chosen now (the host greys them out otherwise).
        void setMenuEnabled(bool enabled);

        QString category() const;
        QString id() const;
        QString title() const;
        QString status() const;
        int windowId() const;
        QString noName() const;
        SniPixmaps iconPixmap() const;
        SniPixmaps noPixmaps() const;
        SniToolTip toolTip() const;
        bool itemIsMenu() const;
        QDBusObjectPath menu() const;

    public slots:
        void Activate(int x, int y);
        void SecondaryActivate(int x, int y);
        void ContextMenu(int x, int y);
        void Scroll(int delta, const QString &orientation);

    private:
        void registered(const QDBusConnection &bus);
        void answered(bool hostShowsItems);
        void refused(const QString &why);

        int m_number;
        QString m_connectionName;
        QString m_serviceName;
        QString m_tip;
        SniPixmaps m_pixmaps;
        Callbacks m_callbacks;
        DBusMenu *m_menu = nullptr;
        QTimer *m_answerTimer = nullptr;
        bool m_settled = false;
    };

    QDBusArgument &operator<<(QDBusArgument &argument, const SniPixmap &pixmap);
    const QDBusArgument &operator>>(const QDBusArgument &argument, SniPixmap &pixmap);
    QDBusArgument &operator<<(QDBusArgument &argument, const SniToolTip &toolTip);
    const QDBusArgument &operator>>(const QDBusArgument &argument, SniToolTip &toolTip);
}

Q_DECLARE_METATYPE(vantrel::qt::SniPixmap)
Q_DECLARE_METATYPE(vantrel::qt::SniToolTip)
