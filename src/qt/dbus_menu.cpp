/*
 * Answers a tray host's D-Bus calls about a flat menu and passes its clicks to a callback. Ids are
 * positions in m_items plus one, so nothing but the item list has to be kept in step. Each query
 * or event first passes through knows(), which is what lets propertiesOf() index the list
 * directly. setItems() and setEnabled() change the state and signal the host, which then reads or
 * merges the new values. The stream operators at the end turn the structures into D-Bus arguments
 * and back, and work for Qt only once the constructor has registered the types.
 */
#include "qt/dbus_menu.h"

#include <QDBusError>
#include <QDBusMetaType>
#include <QGuiApplication>

#include "qt/conversions.h"
#include "toolkit/menu.h"

namespace vantrel::qt
{
    namespace
    {
        constexpr int RootId = 0;

        void registerTypes()
        {
            // A function-local static runs the registration once, however many menus are made; the
            // flag's value is never read.
            [[maybe_unused]] static const bool registered = [] {
                qDBusRegisterMetaType<DBusMenuLayout>();
                qDBusRegisterMetaType<DBusMenuItem>();
                qDBusRegisterMetaType<DBusMenuItems>();
                qDBusRegisterMetaType<DBusMenuItemKeys>();
                qDBusRegisterMetaType<DBusMenuItemKeysList>();
                qDBusRegisterMetaType<DBusMenuEvent>();
                qDBusRegisterMetaType<DBusMenuEvents>();
                // The slots and signals name the lists by these names.
                qRegisterMetaType<DBusMenuItems>("vantrel::qt::DBusMenuItems");
                qRegisterMetaType<DBusMenuItemKeysList>("vantrel::qt::DBusMenuItemKeysList");
                qRegisterMetaType<DBusMenuEvents>("vantrel::qt::DBusMenuEvents");
                return true;
            }();
        }

        // An empty name list means every property. Names the entry lacks are skipped, so asking a
        // separator for "type" and "label" gives "type" alone.
        QVariantMap only(const QVariantMap &properties, const QStringList &names)
        {
            if (names.isEmpty())
                return properties;
            QVariantMap chosen;
            for (const QString &name : names)
                if (properties.contains(name))
                    chosen.insert(name, properties.value(name));
            return chosen;
        }
    }

    QString dbusMenuLabel(const std::string &caption)
    {
        return toQString(caption).replace(QLatin1Char('_'), QStringLiteral("__"));
    }

    DBusMenu::DBusMenu(std::vector<std::string> items, std::function<void(int)> onChosen, QObject *parent)
        : QObject {parent}
        , m_items {std::move(items)}
        , m_onChosen {std::move(onChosen)}
    {
        // Registered here, so that Qt can marshal the types before a host can call this object.
        registerTypes();
    }

    void DBusMenu::setItems(std::vector<std::string> items)
    {
        // An equal list leaves the revision alone, so the host is not made to fetch the same
        // layout again.
        if (items == m_items)
            return;
        m_items = std::move(items);
        ++m_revision;
        // Naming the root as parent makes the host read the whole menu again. The first change
        // announces revision 2, as the count starts at 1.
        emit LayoutUpdated(m_revision, RootId);
    }

    // One flag serves the whole menu, so a change is sent as a property update of the entries and
    // the layout revision stays. Separators carry no "enabled" and are left out: for an item, a
    // separator and an item, ids 1 and 3 are sent.
    void DBusMenu::setEnabled(bool enabled)
    {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        DBusMenuItems updated;
        for (std::size_t index = 0; index < m_items.size(); ++index)
            if (!toolkit::isSeparator(m_items[index]))
                updated.append({static_cast<int>(index) + 1, {{QStringLiteral("enabled"), enabled}}});
        emit ItemsPropertiesUpdated(updated, {});
    }

    uint DBusMenu::version() const
    {
        return 3;
    }

    QString DBusMenu::textDirection() const
    {
        return (QGuiApplication::layoutDirection() == Qt::RightToLeft) ? QStringLiteral("rtl") : QStringLiteral("ltr");
    }

    QString DBusMenu::status() const
    {
        return QStringLiteral("normal");
    }

    QStringList DBusMenu::iconThemePath() const
    {
        return {};
    }

    // The upper bound is inclusive because ids are one ahead of the indexes: with three items 0 to
    // 3 are known, -1 and 4 are not.
    bool DBusMenu::knows(int id) const
    {
        return (id >= RootId) && (id <= static_cast<int>(m_items.size()));
    }

    // The id must have passed knows(): the list is indexed without a further check.
    QVariantMap DBusMenu::propertiesOf(int id, const QStringList &names) const
    {
        if (id == RootId)
            return only({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, names);
        const std::string &caption = m_items[static_cast<std::size_t>(id - 1)];
        if (toolkit::isSeparator(caption))
            return only({{QStringLiteral("type"), QStringLiteral("separator")}}, names);
        return only({{QStringLiteral("label"), dbusMenuLabel(caption)}, {QStringLiteral("enabled"), m_enabled}}, names);
    }

    // Outside a D-Bus call there is no message to answer. Once the error is sent, Qt drops the
    // slot's return value, so callers may return anything afterwards.
    void DBusMenu::refuseUnknown(int id)
    {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("The menu has no item %1").arg(id));
    }

    // The revision returned is the first value of the reply and the layout the second, as Qt sends
    // reference parameters after the return value.
    uint DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames, DBusMenuLayout &layout)
    {
        if (!knows(parentId))
        {
            refuseUnknown(parentId);
            return 0;
        }
        layout = {parentId, propertiesOf(parentId, propertyNames), {}};
        // Depth 0 asks for the entry alone. Any other depth, -1 for no limit included, gives the
        // same single level, as items have no children.
        if ((parentId == RootId) && (recursionDepth != 0))
            for (int id = 1; id <= static_cast<int>(m_items.size()); ++id)
                layout.children.append({id, propertiesOf(id, propertyNames), {}});
        return m_revision;
    }

    DBusMenuItems DBusMenu::GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames)
    {
        DBusMenuItems items;
        // Ids the menu does not have are left out of the answer without an error.
        for (const int id : ids)
            if (knows(id))
                items.append({id, propertiesOf(id, propertyNames)});
        return items;
    }

    QDBusVariant DBusMenu::GetProperty(int id, const QString &name)
    {
        if (!knows(id))
        {
            refuseUnknown(id);
            return {};
        }
        const QVariantMap properties = propertiesOf(id, {name});
        // The name list holds one name here, so an empty map means that this entry lacks the
        // property, such as "label" on a separator.
        if (properties.isEmpty())
        {
            if (calledFromDBus())
                sendErrorReply(
                        QDBusError::InvalidArgs, QStringLiteral("The item %1 has no property %2").arg(id).arg(name));
            return {};
        }
        return QDBusVariant(properties.value(name));
    }

    // The result tells only whether the id exists. Hovering, or a click on the root or a
    // separator, is accepted and ignored. A click on id 3 calls the callback with index 2.
    bool DBusMenu::handle(int id, const QString &eventId)
    {
        if (!knows(id))
            return false;
        if ((eventId == QLatin1String("clicked")) && (id != RootId)
                && !toolkit::isSeparator(m_items[static_cast<std::size_t>(id - 1)]) && m_onChosen)
            m_onChosen(id - 1);
        return true;
    }

    void DBusMenu::Event(int id, const QString &eventId, const QDBusVariant & /*data*/, uint /*timestamp*/)
    {
        if (!handle(id, eventId))
            refuseUnknown(id);
    }

    QList<int> DBusMenu::EventGroup(const DBusMenuEvents &events)
    {
        QList<int> unknown;
        for (const DBusMenuEvent &event : events)
            if (!handle(event.id, event.eventId))
                unknown.append(event.id);
        // The call fails only when every id is unknown. With three items, events for 1 and 9
        // return 9 in the list, while events for 8 and 9 get an error.
        if (!events.isEmpty() && (unknown.size() == events.size()) && calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("The menu has none of these items"));
        return unknown;
    }

    // The menu never changes while it opens: nothing to update.
    bool DBusMenu::AboutToShow(int id)
    {
        if (!knows(id))
            refuseUnknown(id);
        return false;
    }

    // The returned list would name entries that need updating and stays empty; unknown ids go to
    // the second reply value.
    QList<int> DBusMenu::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
    {
        for (const int id : ids)
            if (!knows(id))
                idErrors.append(id);
        return {};
    }

    // Children travel as variants because a D-Bus signature cannot contain itself. The element
    // type is given up front, so an empty array still has a full signature.
    QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayout &layout)
    {
        argument.beginStructure();
        argument << layout.id << layout.properties;
        argument.beginArray(QMetaType::fromType<QDBusVariant>());
        for (const DBusMenuLayout &child : layout.children)
            argument << QDBusVariant(QVariant::fromValue(child));
        argument.endArray();
        argument.endStructure();
        return argument;
    }

    const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayout &layout)
    {
        argument.beginStructure();
        argument >> layout.id >> layout.properties;
        // Clearing first keeps a reused layout from holding on to its earlier children.
        layout.children.clear();
        argument.beginArray();
        while (!argument.atEnd())
        {
            QDBusVariant child;
            argument >> child;
            // The cast comes back to this operator for each child, so nested levels are read by
            // recursion.
            layout.children.append(qdbus_cast<DBusMenuLayout>(child.variant()));
        }
        argument.endArray();
        argument.endStructure();
        return argument;
    }

    // The order of the fields is the wire format, here an id and then a property map; the reading
    // operator must keep the same order.
    QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItem &item)
    {
        argument.beginStructure();
        argument << item.id << item.properties;
        argument.endStructure();
        return argument;
    }

    const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItem &item)
    {
        argument.beginStructure();
        argument >> item.id >> item.properties;
        argument.endStructure();
        return argument;
    }

    QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemKeys &keys)
    {
        argument.beginStructure();
        argument << keys.id << keys.names;
        argument.endStructure();
        return argument;
    }

    const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemKeys &keys)
    {
        argument.beginStructure();
        argument >> keys.id >> keys.names;
        argument.endStructure();
        return argument;
    }

    // Written as id, event name, data and timestamp; changing the order or a type changes the
    // signature that hosts must match.
    QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event)
    {
        argument.beginStructure();
        argument << event.id << event.eventId << event.data << event.timestamp;
        argument.endStructure();
        return argument;
    }

    const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event)
    {
        argument.beginStructure();
        argument >> event.id >> event.eventId >> event.data >> event.timestamp;
        argument.endStructure();
        return argument;
    }
}
