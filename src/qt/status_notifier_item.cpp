/*
 * Offers a tray icon on the session bus and reports through callbacks whether a host shows it.
 * Registration runs in steps: the constructor prepares names, pictures and the optional menu,
 * registerWithWatcher exports them and asks the watcher to take the item, registered then asks
 * whether a host is present, and answered or refused closes the attempt. The two D-Bus calls are
 * asynchronous and share one timer, and m_settled lets a single outcome through. The property
 * getters answer from values fixed at construction, while the slots pass the host's clicks on to
 * the callbacks.
 */
#include "qt/status_notifier_item.h"

#include <atomic>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

#include "qt/dbus_menu.h"

namespace vantrel::qt
{
    namespace
    {
        const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
        const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
        const QString ItemPath = QStringLiteral("/StatusNotifierItem");
        const QString MenuPath = QStringLiteral("/MenuBar");

        // Qt D-Bus can marshal these types only once they are registered, so this must run before
        // the item is exported. The static initialiser does it once, however many items are
        // created.
        void registerTypes()
        {
            [[maybe_unused]] static const bool registered = [] {
                qDBusRegisterMetaType<SniPixmap>();
                qDBusRegisterMetaType<SniPixmaps>();
                qDBusRegisterMetaType<SniToolTip>();
                return true;
            }();
        }

        // Numbers start at 1 and do not repeat within the process, which keeps the connection and
        // service names of several items apart.
        int nextItemNumber()
        {
            static std::atomic<int> number {0};
            return ++number;
        }
    }

    // Builds the list the host reads as IconPixmap. An icon without a picture gives null images,
    // which are skipped, so the list may be empty.
    SniPixmaps sniPixmaps(const QIcon &icon)
    {
        SniPixmaps pixmaps;
        for (const int side : {32, 64})
        {
            // QIcon may return a pixmap smaller than asked for, so it is scaled up here. The
            // aspect ratio is kept: a 16x8 picture becomes 32x16 and then 64x32, which is why the
            // sizes below come from the image and not from side.
            const QImage image = icon.pixmap(QSize(side, side), 1.0)
                                         .toImage()
                                         .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                         .convertToFormat(QImage::Format_ARGB32);
            if (image.isNull())
                continue;
            SniPixmap pixmap {image.width(), image.height(), {}};
            // Four bytes a pixel: a full 32x32 picture takes 4096 bytes.
            pixmap.pixels.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
            auto *out = reinterpret_cast<quint32 *>(pixmap.pixels.data());
            for (int y = 0; y < image.height(); ++y)
            {
                const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
                // The pixel 0x11223344 is stored as the bytes 11 22 33 44 whatever the byte order
                // of the machine.
                for (int x = 0; x < image.width(); ++x)
                    *out++ = qToBigEndian(row[x]);
            }
            pixmaps.append(pixmap);
        }
        return pixmaps;
    }

    // m_number is declared before the two names built from it, so it is set first. The second item
    // of process 4321 gets the connection vantrel-tray-2 and the service name
    // org.kde.StatusNotifierItem-4321-2.
    StatusNotifierItem::StatusNotifierItem(
            const QString &tip, const QIcon &icon, std::vector<std::string> menuItems, Callbacks callbacks)
        : m_number {nextItemNumber()}
        , m_connectionName {QStringLiteral("vantrel-tray-%1").arg(m_number)}
        , m_serviceName {QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(::getpid()).arg(m_number)}
        , m_tip {tip}
        , m_pixmaps {sniPixmaps(icon)}
        , m_callbacks {std::move(callbacks)}
        , m_answerTimer {new QTimer(this)}
    {
        registerTypes();
        if (!menuItems.empty())
            m_menu = new DBusMenu(
                    std::move(menuItems),
                    [this](int index) {
                        // Calling an empty std::function throws, so each callback is tested before
                        // use and may be left unset.
                        if (m_callbacks.onMenuChosen)
                            m_callbacks.onMenuChosen(index);
                    },
                    this);
        m_answerTimer->setSingleShot(true);
        connect(m_answerTimer, &QTimer::timeout, this,
                [this] { refused(QStringLiteral("no answer within %1 s").arg(AnswerTimeoutMs / 1000)); });
    }

    // Closing the connection drops the name, so the host removes the item at once.
    StatusNotifierItem::~StatusNotifierItem()
    {
        QDBusConnection::disconnectFromBus(m_connectionName);
    }

    // True means only that the request is on its way; the outcome comes later through onAccepted
    // or onRefused. False comes before the timer starts, so neither callback follows and the
    // caller acts on why instead.
    bool StatusNotifierItem::registerWithWatcher(QString &why)
    {
        // The connection name is unique to this item, so closing it in the destructor leaves the
        // application's other bus connections alone.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
        if (!bus.isConnected() || (bus.interface() == nullptr))
        {
            why = bus.lastError().message();
            return false;
        }
        if (!bus.registerObject(ItemPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties))
        {
            why = QStringLiteral("the object path %1 is taken").arg(ItemPath);
            return false;
        }
        if ((m_menu != nullptr)
                && !bus.registerObject(MenuPath, m_menu,
                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                | QDBusConnection::ExportAllProperties))
        {
            why = QStringLiteral("the object path %1 is taken").arg(MenuPath);
            return false;
        }
        // The name is taken after the objects are exported, so whoever looks it up finds them in
        // place. Without queueing, a name owned by another fails at once instead of waiting for
        // its release.
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned =
                bus.interface()->registerService(m_serviceName, QDBusConnectionInterface::DontQueueService,
                        QDBusConnectionInterface::DontAllowReplacement);
        if (!owned.isValid() || (owned.value() != QDBusConnectionInterface::ServiceRegistered))
        {
            why = QStringLiteral("cannot take the bus name %1").arg(m_serviceName);
            return false;
        }

        // One period covers both the registration and the host query that follows it; it is not
        // restarted between them.
        m_answerTimer->start(AnswerTimeoutMs);
        QDBusMessage call = QDBusMessage::createMethodCall(
                WatcherService, WatcherPath, WatcherService, QStringLiteral("RegisterStatusNotifierItem"));
        call << m_serviceName;
        // The item is the parent and the context of the connection, so destroying the item while
        // the call is pending also ends the handler that uses this.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, bus](QDBusPendingCallWatcher *answer) {
            answer->deleteLater();
            const QDBusPendingReply<> reply = *answer;
            if (reply.isError())
                refused(reply.error().message());
            else
                registered(bus);
        });
        return true;
    }

    // Taken by the watcher; whether anyone shows it is the watcher's property.
    void StatusNotifierItem::registered(const QDBusConnection &bus)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
                WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answer) {
            answer->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *answer;
            // The type is checked because QVariant::toBool also converts other types: a string
            // such as "no" would count as true.
            if (reply.isError())
                refused(reply.error().message());
            else if (const QVariant value = reply.value().variant(); value.typeId() != QMetaType::Bool)
                refused(QStringLiteral("the watcher's IsStatusNotifierHostRegistered is no boolean"));
            else
                answered(value.toBool());
        });
    }

    void StatusNotifierItem::answered(bool hostShowsItems)
    {
        // A missing host ends as a refusal, even though the watcher took the item.
        if (!hostShowsItems)
        {
            refused(QStringLiteral("no status-notifier host is registered with the watcher"));
            return;
        }
        if (m_settled)
            return;
        // Set before the callback runs, so nothing the callback sets off can report a second
        // outcome.
        m_settled = true;
        m_answerTimer->stop();
        if (m_callbacks.onAccepted)
            m_callbacks.onAccepted();
    }

    // Only the first outcome counts: a late answer after the time ran out changes nothing.
    void StatusNotifierItem::refused(const QString &why)
    {
        if (m_settled)
            return;
        m_settled = true;
        m_answerTimer->stop();
        // This can run inside a handler of the item's own timer or pending call, so the callback
        // must not delete the item directly; TrayIcons uses deleteLater.
        if (m_callbacks.onRefused)
            m_callbacks.onRefused(why);
    }

    void StatusNotifierItem::setMenuEnabled(bool enabled)
    {
        if (m_menu != nullptr)
            m_menu->setEnabled(enabled);
    }

    QString StatusNotifierItem::category() const
    {
        return QStringLiteral("ApplicationStatus");
    }

    QString StatusNotifierItem::id() const
    {
        return QStringLiteral("vantrel");
    }

    QString StatusNotifierItem::title() const
    {
        return m_tip;
    }

    QString StatusNotifierItem::status() const
    {
        return QStringLiteral("Active");
    }

    int StatusNotifierItem::windowId() const
    {
        return 0;
    }

    // Shared by the name properties that have nothing to offer; the picture travels as pixels in
    // IconPixmap.
    QString StatusNotifierItem::noName() const
    {
        return {};
    }

    SniPixmaps StatusNotifierItem::iconPixmap() const
    {
        return m_pixmaps;
    }

    SniPixmaps StatusNotifierItem::noPixmaps() const
    {
        return {};
    }

    SniToolTip StatusNotifierItem::toolTip() const
    {
        // The order is icon name, pixmaps, title, description; only the title is filled.
        return {{}, {}, m_tip, {}};
    }

    // A left click activates; the menu is for the right button.
    bool StatusNotifierItem::itemIsMenu() const
    {
        return false;
    }

    // Without a menu object the host asks for the menu with ContextMenu.
    QDBusObjectPath StatusNotifierItem::menu() const
    {
        // An empty string is not a valid D-Bus object path, so a placeholder stands for the
        // missing menu.
        return QDBusObjectPath((m_menu != nullptr) ? MenuPath : QStringLiteral("/NO_DBUSMENU"));
    }

    // Runs while the host's D-Bus call is being handled, so the callback should only queue work,
    // as TrayIcons does with post.
    void StatusNotifierItem::Activate(int /*x*/, int /*y*/)
    {
        if (m_callbacks.onActivate)
            m_callbacks.onActivate();
    }

    // The middle button and the wheel do nothing on the icon.
    void StatusNotifierItem::SecondaryActivate(int /*x*/, int /*y*/)
    { }

    // Unlike in Activate, the position matters here: it is where the menu is to open.
    void StatusNotifierItem::ContextMenu(int x, int y)
    {
        if (m_callbacks.onContextMenu)
            m_callbacks.onContextMenu(QPoint(x, y));
    }

    // As an exported slot it still gives the host a normal reply, where a missing method would
    // give a D-Bus error.
    void StatusNotifierItem::Scroll(int /*delta*/, const QString & /*orientation*/)
    { }

    // Goes out as the structure (iiay). The field order is the wire format, so the reading
    // operator must match it.
    QDBusArgument &operator<<(QDBusArgument &argument, const SniPixmap &pixmap)
    {
        argument.beginStructure();
        argument << pixmap.width << pixmap.height << pixmap.pixels;
        argument.endStructure();
        return argument;
    }

    const QDBusArgument &operator>>(const QDBusArgument &argument, SniPixmap &pixmap)
    {
        argument.beginStructure();
        argument >> pixmap.width >> pixmap.height >> pixmap.pixels;
        argument.endStructure();
        return argument;
    }

    // Goes out as (sa(iiay)ss); the pixmap list is written through the SniPixmap operator above.
    QDBusArgument &operator<<(QDBusArgument &argument, const SniToolTip &toolTip)
    {
        argument.beginStructure();
        argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.description;
        argument.endStructure();
        return argument;
    }

    // Registration with Qt D-Bus needs a reading operator as well as a writing one.
    const QDBusArgument &operator>>(const QDBusArgument &argument, SniToolTip &toolTip)
    {
        argument.beginStructure();
        argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.description;
        argument.endStructure();
        return argument;
    }
}
