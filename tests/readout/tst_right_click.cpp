/*
 * Checks the menu that a right-button release on the strip's label opens: its items, what opens
 * it, what each item does, and that the strip may be closed from inside it. In place of a user,
 * chooseMenuItem gets the menu and returns the chosen action, or null for none. The tests then
 * read the result from the program, the strip and the setup window.
 */
#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "readout/right_click.h"
#include "setup/main_window.h"
#include "strip_fixture.h"

using namespace vantrel;
using readout_tests::Running;

namespace
{
    const QPoint OnTheStrip {700, 10};

    // The number must be 1 to 3, as the button found is dereferenced at once.
    bool optionChecked(Running &running, int number)
    {
        const auto *option = running.program->main().findChild<QRadioButton *>(QStringLiteral("Option%1").arg(number));
        return option->isChecked();
    }
}

class TestRightClick final : public QObject
{
    Q_OBJECT

private slots:
    void menuHoldsTheItems();
    void onlyARightReleaseOnTheLabelOpensIt_data();
    void onlyARightReleaseOnTheLabelOpensIt();
    void itemsAct_data();
    void itemsAct();
    void closeFromTheStripsOwnHandlerIsSafe();
};

void TestRightClick::menuHoldsTheItems()
{
    Running running;
    QStringList shown;
    // Writes down the items, separators as a dash, and returns null so that nothing is chosen. It
    // stays installed and adds to the same list at the second opening.
    running.desktop->chooseMenuItem = [&shown](QMenu *menu) {
        for (const QAction *item : menu->actions())
            shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return nullptr;
    };
    running.press("Text1", Qt::RightButton, OnTheStrip);
    running.release("Text1", Qt::RightButton);

    QCOMPARE(shown, QStringList({QStringLiteral("MegaBytes"), QStringLiteral("KiloBytes"), QStringLiteral("Bytes")
            , QStringLiteral("-"), QStringLiteral("Control Panel"), QStringLiteral("Close"), QStringLiteral("-")
            , QStringLiteral("About")}));
    const readout::RightClick &owner = running.program->rightClick();
    QCOMPARE(owner.submenu()->title(), QStringLiteral("Submenu"));
    QVERIFY(!owner.isVisible());
    QCOMPARE(running.desktop->menuDefaults.size(), std::size_t {1});
    // Item 5, counted from 0 with the separators included, is Close.
    QCOMPARE(running.desktop->menuDefaults.front(), owner.menuItem(5));
    QCOMPARE(owner.submenu()->defaultAction()->text(), QStringLiteral("Close"));

    // The same menu every time.
    running.press("Text1", Qt::RightButton, OnTheStrip);
    running.release("Text1", Qt::RightButton);
    // Two openings of eight items each; the second eight must equal the first.
    QCOMPARE(shown.size(), 16);
    QCOMPARE(shown.mid(8), shown.mid(0, 8));
}

void TestRightClick::onlyARightReleaseOnTheLabelOpensIt_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("menus");

    QTest::newRow("right on the label") << QStringLiteral("Text1") << Qt::RightButton << 1;
    QTest::newRow("left on the label") << QStringLiteral("Text1") << Qt::LeftButton << 0;
    QTest::newRow("middle on the label") << QStringLiteral("Text1") << Qt::MiddleButton << 0;
    QTest::newRow("right on the bottom strip") << QStringLiteral("Image1") << Qt::RightButton << 0;
}

void TestRightClick::onlyARightReleaseOnTheLabelOpensIt()
{
    QFETCH(QString, control);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, menus);

    Running running;
    const QByteArray name = control.toLatin1();
    running.press(name.constData(), button, OnTheStrip);
    running.release(name.constData(), button);
    // Each opening records one default item, so this size counts the menus opened.
    QCOMPARE(static_cast<int>(running.desktop->menuDefaults.size()), menus);
}

void TestRightClick::itemsAct_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("startOption");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("setupShown");
    QTest::addColumn<bool>("stripLoaded");
    QTest::addColumn<bool>("aboutLoaded");

    // The start option differs from the expected one here, so the change must come from the item.
    // The separators start at 2 and must leave it there.
    QTest::newRow("MegaBytes") << 0 << 2 << 1 << false << true << false;
    QTest::newRow("MegaBytes again") << 0 << 1 << 1 << false << true << false;
    QTest::newRow("KiloBytes") << 1 << 1 << 2 << false << true << false;
    QTest::newRow("Bytes") << 2 << 1 << 3 << false << true << false;
    QTest::newRow("separator 3") << 3 << 2 << 2 << false << true << false;
    QTest::newRow("Control Panel") << 4 << 1 << 1 << true << true << false;
    QTest::newRow("Close") << 5 << 1 << 1 << false << false << false;
    QTest::newRow("separator 6") << 6 << 2 << 2 << false << true << false;
    QTest::newRow("About") << 7 << 1 << 1 << false << true << true;
}

// Each item chosen from the strip's menu, with the setup window hidden.
void TestRightClick::itemsAct()
{
    QFETCH(int, index);
    QFETCH(int, startOption);
    QFETCH(int, option);
    QFETCH(bool, setupShown);
    QFETCH(bool, stripLoaded);
    QFETCH(bool, aboutLoaded);

    Running running;
    setup::Main &main = running.program->main();
    // Hidden first, so that only Control Panel can account for a visible window.
    main.hide();
    main.selectOption(startOption);
    running.desktop->chooseMenuItem = [index](QMenu *menu) { return menu->actions().at(index); };
    // Guards the strip itself, so the test can tell the object's deletion from the program merely
    // letting go of it.
    const QPointer<readout::Show1> strip = running.strip();

    running.press("Text1", Qt::RightButton, OnTheStrip);
    running.release("Text1", Qt::RightButton);
    readout_tests::processDeletions();

    // Exactly one of the three may be checked.
    for (int number = 1; number <= 3; ++number)
        QCOMPARE(optionChecked(running, number), number == option);
    QCOMPARE(main.isVisible(), setupShown);
    QCOMPARE(running.program->show1() != nullptr, stripLoaded);
    QCOMPARE(!strip.isNull(), stripLoaded);
    QCOMPARE(running.program->aboutOrvik() != nullptr, aboutLoaded);
    QVERIFY(running.desktop->trayIconShown());
    QCOMPARE(running.exitStatus, -1);
}

// A real pop-up menu runs a nested event loop, in which "Close" unloads the strip while the
// label's release handler still waits for the menu.
void TestRightClick::closeFromTheStripsOwnHandlerIsSafe()
{
    Running running;
    QVERIFY(running.waitForTicks(1));
    const QRect computed = running.strip()->geometry();
    const QPointer<readout::Show1> strip = running.strip();
    bool aliveAfterTheMenu = false;
    running.desktop->chooseMenuItem = [&strip, &aliveAfterTheMenu](QMenu *menu) {
        QEventLoop menuLoop;
        // Triggered from within the nested loop, as a click in a real menu would be. The loop then
        // runs on until 50 ms are up, time for a premature deletion of the strip to show.
        QTimer::singleShot(0, menu, [menu] { menu->actions().at(5)->trigger(); });
        QTimer::singleShot(50, &menuLoop, &QEventLoop::quit);
        menuLoop.exec();
        aliveAfterTheMenu = !strip.isNull();
        // The action has already been triggered, so there is nothing left to choose.
        return nullptr;
    };

    running.press("Text1", Qt::RightButton, OnTheStrip);
    // Drags the strip 4 pixels to the right, so that the final comparison tells a fresh placement
    // from a kept one.
    running.moveTo("Text1", OnTheStrip + QPoint(4, 0));
    running.release("Text1", Qt::RightButton);
    QVERIFY(aliveAfterTheMenu);
    // The program has let go of the strip at once, while the object itself goes later, in the
    // event loop.
    QCOMPARE(running.program->show1(), nullptr);
    QTRY_VERIFY(strip.isNull());
    QVERIFY(running.desktop->trayIconShown());
    QCOMPARE(running.exitStatus, -1);

    // Shown again, it is placed afresh.
    running.program->showShow1();
    QVERIFY(running.strip() != nullptr);
    QCOMPARE(running.strip()->geometry(), computed);
}

QTEST_MAIN(TestRightClick)
#include "tst_right_click.moc"
