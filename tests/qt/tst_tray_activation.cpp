// A status-notifier host's activations as the tray callback's mouse codes.

#include <vector>

#include <QTest>

#include "qt/tray_activation.h"
#include "winapi/records.h"

// Turns lists of activation times into mouse codes and compares them with the codes expected. Each
// row gets its own TrayActivation, whose memory of the previous activation carries over from one
// time to the next. The rows sit on both sides of the interval and check where a run of
// activations starts afresh.
Q_DECLARE_METATYPE(std::vector<std::int32_t>)
Q_DECLARE_METATYPE(std::vector<std::int64_t>)

class TestTrayActivation final : public QObject
{
    Q_OBJECT

private slots:
    void activations_data();
    void activations();
};

namespace
{
    constexpr int Interval = 400;
    // A context-menu request between the activations.
    constexpr std::int64_t Menu = -1;

    const std::vector<std::int32_t> click {vantrel::winapi::WM_LBUTTONDOWN, vantrel::winapi::WM_LBUTTONUP};
    // The second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, and the button-up
    // still follows.
    const std::vector<std::int32_t> doubleClick {vantrel::winapi::WM_LBUTTONDBLCLK, vantrel::winapi::WM_LBUTTONUP};

    std::vector<std::int32_t> join(std::initializer_list<std::vector<std::int32_t>> parts)
    {
        std::vector<std::int32_t> all;
        for (const auto &part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
}

void TestTrayActivation::activations_data()
{
    QTest::addColumn<std::vector<std::int64_t>>("times");
    QTest::addColumn<std::vector<std::int32_t>>("codes");
    QTest::newRow("one activation") << std::vector<std::int64_t> {1000} << click;
    QTest::newRow("two within the interval") << std::vector<std::int64_t> {1000, 1300} << join({click, doubleClick});
    // The limit is inclusive: 1400 - 1000 = 400 still pairs, 401 does not.
    QTest::newRow("two exactly the interval apart")
            << std::vector<std::int64_t> {1000, 1400} << join({click, doubleClick});
    QTest::newRow("two too far apart") << std::vector<std::int64_t> {1000, 1401} << join({click, click});
    // The activation at 1100 completes a pair and uses it up, so the one at 1200 starts again as a
    // plain click though only 100 later.
    QTest::newRow("three quickly: a double-click, then a click")
            << std::vector<std::int64_t> {1000, 1100, 1200} << join({click, doubleClick, click});
    QTest::newRow("four quickly: two double-clicks")
            << std::vector<std::int64_t> {1000, 1100, 1200, 1300} << join({click, doubleClick, click, doubleClick});
    QTest::newRow("a menu request between ends the run")
            << std::vector<std::int64_t> {1000, Menu, 1100} << join({click, click});
}

void TestTrayActivation::activations()
{
    QFETCH(std::vector<std::int64_t>, times);
    QFETCH(std::vector<std::int32_t>, codes);
    vantrel::qt::TrayActivation activation;
    std::vector<std::int32_t> sent;
    for (const std::int64_t time : times)
    {
        // Menu is negative, so it cannot be mistaken for one of the rows' times.
        if (time == Menu)
        {
            activation.interrupt();
            continue;
        }
        const std::vector<std::int32_t> these = activation.activate(time, Interval);
        sent.insert(sent.end(), these.begin(), these.end());
    }
    QCOMPARE(sent, codes);
}

QTEST_GUILESS_MAIN(TestTrayActivation)
#include "tst_tray_activation.moc"
