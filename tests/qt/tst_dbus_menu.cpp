// The tray menu as a tray host that draws it reads it: ids, texts, separators, choices.

#include <string>
#include <vector>

#include <QSignalSpy>
#include <QTest>

#include "qt/dbus_menu.h"

using vantrel::qt::DBusMenu;
using vantrel::qt::DBusMenuEvent;
using vantrel::qt::DBusMenuLayout;

class TestDBusMenu final : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void events_data();
    void events();
    void labels_data();
    void labels();
    void changes();
};

namespace
{
    // An item's place in this list, from 0, is the index a click reports, and its id is that place
    // plus 1: "Quit" is index 4, id 5. A "-" makes a separator, which takes up an id like any
    // other item.
    const std::vector<std::string> trayItems {"Show Free Space!", "Control Panel", "-", "About", "Quit"};
}

// The root holds the items in order, ids 1 to 5; the separator has no label.
void TestDBusMenu::layout()
{
    DBusMenu menu(trayItems, {});
    DBusMenuLayout root;
    // Depth -1 asks for the whole tree and the empty name list for all properties. The layout
    // comes back through the last argument, the revision as the result.
    const uint revision = menu.GetLayout(0, -1, {}, root);
    QVERIFY(revision > 0);
    QCOMPARE(root.id, 0);
    QCOMPARE(root.properties.value(QStringLiteral("children-display")).toString(), QStringLiteral("submenu"));
    QStringList seen;
    for (const DBusMenuLayout &child : root.children)
    {
        QVERIFY(child.children.isEmpty());
        const bool separator = child.properties.value(QStringLiteral("type")).toString() == QLatin1String("separator");
        // Id and label go into one string per child, so a single comparison covers order, ids,
        // texts and the place of the separator.
        seen << QStringLiteral("%1 %2").arg(child.id).arg(
                separator ? QStringLiteral("-") : child.properties.value(QStringLiteral("label")).toString());
    }
    QCOMPARE(seen, QStringList({"1 Show Free Space!", "2 Control Panel", "3 -", "4 About", "5 Quit"}));

    // Depth 0: the root alone; only the properties asked for.
    DBusMenuLayout alone;
    menu.GetLayout(0, 0, {QStringLiteral("label")}, alone);
    QVERIFY(alone.children.isEmpty());
    // The root has no label, so asking for that property alone leaves nothing.
    QVERIFY(alone.properties.isEmpty());
    // The answer keeps the order asked for, 4 before 3. The unknown id 9 is left out, while the
    // separator stays as an entry without properties.
    const auto group = menu.GetGroupProperties({4, 3, 9}, {QStringLiteral("label")});
    QCOMPARE(group.size(), 2);
    QCOMPARE(group[0].id, 4);
    QCOMPARE(group[0].properties, QVariantMap({{QStringLiteral("label"), QStringLiteral("About")}}));
    QVERIFY(group[1].properties.isEmpty());
    QCOMPARE(menu.GetProperty(2, QStringLiteral("label")).variant().toString(), QStringLiteral("Control Panel"));
}

// Which item index a host's event reaches the program with; -1 for none.
void TestDBusMenu::events_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("chosen");
    QTest::newRow("click on the first item") << 1 << "clicked" << 0;
    QTest::newRow("click on Quit") << 5 << "clicked" << 4;
    QTest::newRow("click on the separator") << 3 << "clicked" << -1;
    QTest::newRow("click on the root") << 0 << "clicked" << -1;
    QTest::newRow("hover") << 4 << "hovered" << -1;
    QTest::newRow("menu opened") << 0 << "opened" << -1;
    // The last item has id 5, so 6 is the first id past the end.
    QTest::newRow("unknown id") << 6 << "clicked" << -1;
    QTest::newRow("negative id") << -1 << "clicked" << -1;
}

void TestDBusMenu::events()
{
    QFETCH(int, id);
    QFETCH(QString, event);
    QFETCH(int, chosen);
    std::vector<int> single;
    DBusMenu menu(trayItems, [&single](int index) { single.push_back(index); });
    menu.Event(id, event, QDBusVariant(QString()), 0);
    // Comparing whole lists also catches a click that is reported twice.
    const std::vector<int> expected = (chosen < 0) ? std::vector<int> {} : std::vector<int> {chosen};
    QCOMPARE(single, expected);

    // The same event in a group, after one for an id the menu lacks.
    std::vector<int> grouped;
    DBusMenu other(trayItems, [&grouped](int index) { grouped.push_back(index); });
    // The id the menu lacks comes first, so the test fails if it stops the events after it. The
    // result lists the unknown ids; the root, id 0, does not count as one even though a click on
    // it chooses nothing.
    const QList<int> unknown = other.EventGroup({DBusMenuEvent {42, QStringLiteral("clicked"), {}, 0},
            DBusMenuEvent {id, event, QDBusVariant(QString()), 0}});
    QCOMPARE(grouped, expected);
    QCOMPARE(unknown.contains(id), (id < 0) || (id > 5));
    QVERIFY(unknown.contains(42));
}

void TestDBusMenu::labels_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::newRow("plain") << "Show Free Space!"
                           << "Show Free Space!";
    // In a D-Bus menu label a single underscore marks the access key, so a literal one has to be
    // doubled. An ampersand has no such meaning there and stays as it is.
    QTest::newRow("underscore kept as such") << "free_space"
                                             << "free__space";
    QTest::newRow("ampersand") << "Tom & Jerry"
                               << "Tom & Jerry";
}

void TestDBusMenu::labels()
{
    QFETCH(QString, caption);
    QFETCH(QString, label);
    QCOMPARE(vantrel::qt::dbusMenuLabel(caption.toStdString()), label);
}

// The host hears of new items and of items that cannot be chosen, once for each change.
void TestDBusMenu::changes()
{
    DBusMenu menu(trayItems, {});
    QSignalSpy layouts(&menu, &DBusMenu::LayoutUpdated);
    QSignalSpy properties(&menu, &DBusMenu::ItemsPropertiesUpdated);
    DBusMenuLayout before;
    const uint first = menu.GetLayout(0, -1, {}, before);
    // Setting the same items again is no change, so the host is not told.
    menu.setItems(trayItems);
    QCOMPARE(layouts.count(), 0);
    menu.setItems({"Quit"});
    QCOMPARE(layouts.count(), 1);
    DBusMenuLayout after;
    // The signal carries the revision that a read after it returns, which lets the host tell the
    // new layout from the one it holds.
    QCOMPARE(layouts.at(0).at(0).toUInt(), menu.GetLayout(0, -1, {}, after));
    QVERIFY(layouts.at(0).at(0).toUInt() != first);
    QCOMPARE(after.children.size(), 1);

    // A menu starts enabled, so this call changes nothing; of the two calls with false below, only
    // the first does.
    menu.setEnabled(true);
    QCOMPARE(properties.count(), 0);
    menu.setEnabled(false);
    menu.setEnabled(false);
    QCOMPARE(properties.count(), 1);
    // One entry is expected because the menu was cut down to "Quit" above, which now has id 1.
    const auto updated = properties.at(0).at(0).value<vantrel::qt::DBusMenuItems>();
    QCOMPARE(updated.size(), 1);
    QCOMPARE(updated[0].properties.value(QStringLiteral("enabled")).toBool(), false);
    QCOMPARE(menu.GetProperty(1, QStringLiteral("enabled")).variant().toBool(), false);
}

QTEST_GUILESS_MAIN(TestDBusMenu)
#include "tst_dbus_menu.moc"
