#include <memory>
#include <vector>

#include <QTest>
#include <QTimer>

#include "winapi/timer.h"

using vantrel::winapi::Timer;

class TestTimer final : public QObject
{
    Q_OBJECT

private slots:
    void ticksOnlyWhenEnabledWithAnInterval_data();
    void ticksOnlyWhenEnabledWithAnInterval();
    void settingTheIntervalRestartsTheCount();
    void equalIntervalsShareAWakeUpInOrder();
    void aHandlerMayDestroyAnotherDueTimer();
    void timersGoOnDuringANestedLoop();
};

void TestTimer::ticksOnlyWhenEnabledWithAnInterval_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("ticks");
    QTest::newRow("enabled, 10 ms") << true << 10 << true;
    QTest::newRow("enabled, interval 0") << true << 0 << false;
    QTest::newRow("disabled, 10 ms") << false << 10 << false;
}

void TestTimer::ticksOnlyWhenEnabledWithAnInterval()
{
    QFETCH(bool, enabled);
    QFETCH(int, interval);
    QFETCH(bool, ticks);
    int count = 0;
    Timer timer([&count] { ++count; });
    QVERIFY(timer.enabled());
    timer.setEnabled(enabled);
    timer.setInterval(interval);
    QCOMPARE(timer.ticking(), ticks);
    QTest::qWait(200);
    QCOMPARE(count > 0, ticks);
}

void TestTimer::settingTheIntervalRestartsTheCount()
{
    int count = 0;
    Timer timer([&count] { ++count; });
    timer.setInterval(1000);
    QTest::qWait(600);
    timer.setInterval(1000);
    // Without the restart it would have ticked 400 ms from here.
    QTest::qWait(700);
    QCOMPARE(count, 0);
    QTRY_COMPARE_WITH_TIMEOUT(count, 1, 2000);
}

void TestTimer::equalIntervalsShareAWakeUpInOrder()
{
    // Two 10 ms timers started apart fall into step: the second then ticks in the same
    // wake-up as the first, before the event loop turns again, and always after it.
    std::vector<char> order;
    bool sameWakeUp = false;
    int shared = 0;
    Timer first([&] {
        order.push_back('a');
        sameWakeUp = true;
        QTimer::singleShot(0, [&sameWakeUp] { sameWakeUp = false; });
    });
    Timer second([&] {
        order.push_back('b');
        if (sameWakeUp)
            ++shared;
    });
    first.setInterval(10);
    QTest::qWait(4);
    second.setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(shared >= 10, 5000);
    first.setEnabled(false);
    second.setEnabled(false);
    for (std::size_t i = order.size() - 10; i + 1 < order.size(); i += 2)
        QCOMPARE(QByteArray(&order[i], 2), QByteArray("ab"));
}

void TestTimer::aHandlerMayDestroyAnotherDueTimer()
{
    // The killer comes first in the order of the shared wake-up.
    std::unique_ptr<Timer> victim;
    int count = 0;
    Timer killer([&] {
        ++count;
        victim.reset();
    });
    victim = std::make_unique<Timer>([] { QFAIL("a destroyed timer ticked"); });
    killer.setInterval(10);
    victim->setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(count >= 3, 2000);
}

void TestTimer::timersGoOnDuringANestedLoop()
{
    int inner = 0;
    bool nested = false;
    Timer background([&inner] { ++inner; });
    Timer modal([&] {
        if (nested)
            return;
        nested = true;
        // As a message box does: a nested event loop inside a tick.
        QTest::qWait(300);
    });
    modal.setInterval(10);
    background.setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(nested, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(inner >= 10, 2000);
}

QTEST_GUILESS_MAIN(TestTimer)
#include "tst_timer.moc"
