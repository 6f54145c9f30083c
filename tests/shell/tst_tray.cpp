/*
 * Drives the tray icon through a fake desktop: notification codes go in, and the message boxes,
 * menus and icon counts the desktop recorded are checked afterwards. The tests that need the
 * program each build their own Running, whose choose() scripts the menu answer before it sends the
 * right-click. The last test works without the program and feeds timed events straight to
 * winapi::TrayActivation.
 */
#include <QAction>
#include <QMenu>
#include <QTest>

#include "about/about_orvik.h"
#include "readout/show1.h"
#include "setup/main_window.h"
#include "shell/program.h"
#include "shell/tray.h"
#include "support/running_program.h"
#include "winapi/tray_activation.h"

using namespace vantrel;

namespace
{
    struct Running : test::RunningProgram
    {
        // Matches the exact text in the menu as it stands at the time of the call, and gives null
        // when no item has it.
        QAction *menuItem(const QString &caption) const
        {
            for (QAction *item : program->tray().menu()->actions())
            {
                if (item->text() == caption)
                    return item;
            }
            return nullptr;
        }

        // Pops up the tray menu as a right-click does and chooses the item with this caption.
        void choose(const QString &caption)
        {
            // The answer is set for this one notification and cleared straight after it, so a
            // later right-click in the same test does not choose the item again.
            desktop->chooseMenuItem = [this, caption](QMenu *) { return menuItem(caption); };
            desktop->sendTrayNotification(winapi::WM_RBUTTONUP);
            desktop->chooseMenuItem = nullptr;
        }
    };
}

class TestTray final : public QObject
{
    Q_OBJECT

private slots:
    void loadDocksTheIcon();
    void doubleClickShowsTheLineOnce();
    void callbacksDuringABoxAreDropped();
    void rightClickPopsTheMenu();
    void otherCodesDoNothing_data();
    void otherCodesDoNothing();
    void menuCommandsShowEachWindowOnce();
    void quitRemovesTheIconThenEnds();
    void activations_data();
    void activations();
};

void TestTray::loadDocksTheIcon()
{
    const Running running;
    QCOMPARE(running.desktop->trayAdds, 1);
    QVERIFY(running.desktop->trayIconShown());
    QCOMPARE(running.desktop->trayTip(), QStringLiteral("Orvik Vantrel"));
    QVERIFY(!running.program->tray().isVisible());
    QVERIFY(running.program->main().isVisible());
    QVERIFY(running.program->show1() != nullptr);
}

void TestTray::doubleClickShowsTheLineOnce()
{
    const Running running;
    // One double-click arrives as these four codes. Only the third may open the box; answering the
    // button-up codes too would give three boxes.
    for (const int code : {winapi::WM_LBUTTONDOWN, winapi::WM_LBUTTONUP, winapi::WM_LBUTTONDBLCLK, winapi::WM_LBUTTONUP})
        running.desktop->sendTrayNotification(code);
    QCOMPARE(int(running.desktop->messageBoxes.size()), 1);
    // A failed QCOMPARE leaves the test, so front() is not reached with an empty list.
    const auto &box = running.desktop->messageBoxes.front();
    // Before the first measurement the line is still the design caption.
    QCOMPARE(box.text, QStringLiteral("Vantrel - Setup"));
    QCOMPARE(box.title, QStringLiteral("Vantrel"));
    QCOMPARE(box.style, winapi::MB_OK);
}

void TestTray::callbacksDuringABoxAreDropped()
{
    Running running;
    // Both callbacks arrive from inside the open box. If either were handled, a second box or a
    // recorded menu would show it.
    running.desktop->onMessageBox = [&running](const winapi::FakeDesktop::MessageBoxCall &) {
        running.desktop->onMessageBox = nullptr;
        running.desktop->sendTrayNotification(winapi::WM_LBUTTONDBLCLK);
        running.desktop->sendTrayNotification(winapi::WM_RBUTTONUP);
    };
    // Should the right-click get through after all, the menu would choose Quit and exitStatus
    // would no longer be -1.
    running.desktop->chooseMenuItem = [&running](QMenu *) { return running.menuItem(QStringLiteral("Quit")); };
    running.desktop->sendTrayNotification(winapi::WM_LBUTTONDBLCLK);
    QCOMPARE(int(running.desktop->messageBoxes.size()), 1);
    QVERIFY(running.desktop->menuDefaults.empty());
    QCOMPARE(running.exitStatus, -1);
    // Nothing happens later for the dropped callbacks either.
    QTest::qWait(50);
    // The wait ran the event loop, so a callback that was queued rather than dropped would have
    // added its box by now.
    QCOMPARE(int(running.desktop->messageBoxes.size()), 1);
}

void TestTray::rightClickPopsTheMenu()
{
    Running running;
    running.desktop->sendTrayNotification(winapi::WM_RBUTTONUP);
    QCOMPARE(int(running.desktop->menuDefaults.size()), 1);
    QCOMPARE(running.desktop->menuDefaults.front(), nullptr);
    QStringList captions;
    // Separators become "-" so that their place in the order is compared along with the captions.
    for (const QAction *item : running.program->tray().menu()->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(captions, (QStringList {"Show Free Space!", "Control Panel", "-", "About", "Quit"}));
}

void TestTray::otherCodesDoNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("mouse move") << 0x200;
    QTest::newRow("left down") << winapi::WM_LBUTTONDOWN;
    QTest::newRow("left up") << winapi::WM_LBUTTONUP;
    QTest::newRow("right down") << winapi::WM_RBUTTONDOWN;
    QTest::newRow("right double-click") << winapi::WM_RBUTTONDBLCLK;
    QTest::newRow("middle down") << 0x207;
    QTest::newRow("middle double-click") << 0x209;
}

void TestTray::otherCodesDoNothing()
{
    QFETCH(int, code);
    const Running running;
    running.desktop->sendTrayNotification(code);
    QVERIFY(running.desktop->messageBoxes.empty());
    QVERIFY(running.desktop->menuDefaults.empty());
}

void TestTray::menuCommandsShowEachWindowOnce()
{
    Running running;
    // The main window is already visible after loading; without hiding it first, the check would
    // pass even if the command did nothing.
    running.program->main().hide();
    running.choose(QStringLiteral("Control Panel"));
    QVERIFY(running.program->main().isVisible());
    running.choose(QStringLiteral("Control Panel"));
    QVERIFY(running.program->main().isVisible());

    // Kept to tell reuse from a new window: while this one is loaded, the command must not create
    // another.
    readout::Show1 *strip = running.program->show1();
    running.choose(QStringLiteral("Show Free Space!"));
    QCOMPARE(running.program->show1(), strip);
    running.program->unloadShow1();
    QCOMPARE(running.program->show1(), nullptr);
    running.choose(QStringLiteral("Show Free Space!"));
    QVERIFY(running.program->show1() != nullptr);
    QVERIFY(running.program->show1() != strip);

    running.choose(QStringLiteral("About"));
    about::AboutOrvik *about = running.program->aboutOrvik();
    QVERIFY(about != nullptr);
    running.choose(QStringLiteral("About"));
    QCOMPARE(running.program->aboutOrvik(), about);
    QCOMPARE(running.exitStatus, -1);
}

void TestTray::quitRemovesTheIconThenEnds()
{
    Running running;
    bool iconGoneAtExit = false;
    // Looks at the icon at the moment the exit is reported; a check after choose() returns could
    // not tell which came first.
    running.program->setExitHandler([&](int status) {
        running.exitStatus = status;
        iconGoneAtExit = !running.desktop->trayIconShown();
    });
    running.choose(QStringLiteral("Quit"));
    QCOMPARE(running.exitStatus, 0);
    QVERIFY(iconGoneAtExit);
    QCOMPARE(running.desktop->trayDeletes, 1);
}

void TestTray::activations_data()
{
    // Activations as "s" (single), "d" (double-click) and "c" (context) with their times in ms.
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("doubleClicks");
    QTest::newRow("X11: single then double-click") << "s0 d200" << 1;
    QTest::newRow("X11: two singles then double-click") << "s0 s200 d200" << 1;
    QTest::newRow("StatusNotifierItem: two quick singles") << "s0 s300" << 1;
    // The 600 ms gap is longer than the Interval of 400 used below, while the 300 ms of the row
    // above lies within it.
    QTest::newRow("two slow singles") << "s0 s600" << 0;
    QTest::newRow("three quick singles") << "s0 s100 s200" << 1;
    // The singles at 0 and 100 make one pair and those at 200 and 300 the next. With three, the
    // last finds no partner.
    QTest::newRow("four quick singles") << "s0 s100 s200 s300" << 2;
    // 200 ms would be quick enough for a pair, but the context event between the singles breaks
    // it.
    QTest::newRow("context between singles") << "s0 c100 s200" << 0;
    QTest::newRow("double-click then a quick single") << "s0 d100 s200" << 1;
}

void TestTray::activations()
{
    QFETCH(QString, events);
    QFETCH(int, doubleClicks);
    constexpr int Interval = 400;
    winapi::TrayActivation activation;
    int counted = 0;
    bool deferred = false;
    // A deferred double-click is decided when the next event of another click arrives, or at the end.
    const auto settle = [&] {
        if (deferred && activation.deferredDoubleClick())
            ++counted;
        deferred = false;
    };
    for (const QString &event : events.split(QLatin1Char(' ')))
    {
        // An event is a letter and its time: "d200" splits into 'd' and 200.
        const std::int64_t time = event.mid(1).toLongLong();
        switch (event.at(0).toLatin1())
        {
        case 's':
            // Has to come before single(), whose result overwrites the flag; a pair still pending
            // would be lost.
            settle();
            deferred = activation.single(time, Interval);
            break;
        case 'd':
            // No settle() here: the reported double-click replaces the deferred one, so "s0 s200
            // d200" counts 1 and not 2.
            activation.doubleClick();
            ++counted;
            deferred = false;
            break;
        default:
            settle();
            activation.interrupt();
            break;
        }
    }
    // A pair that ends the list, as in "s0 s300", has no next event and is counted here.
    settle();
    QCOMPARE(counted, doubleClicks);
}

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
