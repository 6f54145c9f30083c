#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vantrel::qt
{
    // One entry of a menu layout: its id, its properties and the layouts of its children.
    struct DBusMenuLayout
    {
        int id = 0;
        QVariantMap properties;
        QList<DBusMenuLayout> children;
    };

    // An entry's id with some of its properties.
    struct DBusMenuItem
    {
        int id = 0;
        QVariantMap properties;
    };
    using DBusMenuItems = QList<DBusMenuItem>;

    // An entry's id with the names of properties it no longer has.
    struct DBusMenuItemKeys
    {
        int id = 0;
        QStringList names;
    };
    using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

    // Something the user did with an entry of the host's menu ("clicked", "hovered").
    struct DBusMenuEvent
    {
        int id = 0;
        QString eventId;
        QDBusVariant data;
        uint timestamp = 0;
    };
    using DBusMenuEvents = QList<DBusMenuEvent>;

    // A flat pop-up menu offered to a status-notifier host as com.canonical.dbusmenu: the
    // host draws the menu itself and tells us which entry was chosen. The root has id 0 and
    // item i of the menu id i + 1; separators are entries that cannot be chosen. A choice
    // reaches the callback with the item's index, at once: the callback must not run a
    // nested loop, as the host waits for the reply.
    class DBusMenu final : public QObject, protected QDBusContext
    {
        Q_OBJECT
        Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
        Q_PROPERTY(uint Version READ version)
        Q_PROPERTY(QString TextDirection READ textDirection)
        Q_PROPERTY(QString Status READ status)
        Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

    public:
        DBusMenu(std::vector<std::string> items, std::function<void(int index)> onChosen, QObject *parent = nullptr);

        // Replaces the items; the host hears of it when they differ.
        void setItems(std::vector<std::string> items);
        // Whether the items can be chosen now; the host hears of each change.
        void setEnabled(bool enabled);

        uint version() const;
        QString textDirection() const;
        QString status() const;
        QStringList iconThemePath() const;

    public slots:
        uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                vantrel::qt::DBusMenuLayout &layout);
        vantrel::qt::DBusMenuItems GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames);
        QDBusVariant GetProperty(int id, const QString &name);
        void Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp);
        QList<int> EventGroup(const vantrel::qt::DBusMenuEvents &events);
        bool AboutToShow(int id);
        QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

    signals:
        void ItemsPropertiesUpdated(
                const vantrel::qt::DBusMenuItems &updated, const vantrel::qt::DBusMenuItemKeysList &removed);
        void LayoutUpdated(uint revision, int parent);
        void ItemActivationRequested(int id, uint timestamp);

    private:
        bool knows(int id) const;
        // The entry's properties, only the named ones when names are given.
        QVariantMap propertiesOf(int id, const QStringList &names) const;
        // False for an id the menu does not have.
        bool handle(int id, const QString &eventId);
        void refuseUnknown(int id);

        std::vector<std::string> m_items;
        std::function<void(int)> m_onChosen;
        uint m_revision = 1;
        bool m_enabled = true;
    };

    // A caption as the host shows it: an underscore marks the access key there, so a
    // caption's own underscores are doubled.
    QString dbusMenuLabel(const std::string &caption);

    QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayout &layout);
    const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayout &layout);
    QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItem &item);
    const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItem &item);
    QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemKeys &keys);
    const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemKeys &keys);
    QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event);
    const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event);
}

Q_DECLARE_METATYPE(vantrel::qt::DBusMenuLayout)
Q_DECLARE_METATYPE(vantrel::qt::DBusMenuItem)
Q_DECLARE_METATYPE(vantrel::qt::DBusMenuItemKeys)
Q_DECLARE_METATYPE(vantrel::qt::DBusMenuEvent)
