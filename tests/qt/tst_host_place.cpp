// Where the tray menu opens for a place a tray host gave, on one screen or two.

#include <vector>

#include <QTest>

#include "qt/host_place.h"

using vantrel::qt::ScreenArea;

// QTest can only hold a type in a data column if Qt's meta-type system knows it.
Q_DECLARE_METATYPE(std::vector<ScreenArea>)

class TestHostPlace final : public QObject
{
    Q_OBJECT

private slots:
    void places_data();
    void places();
};

namespace
{
    const std::vector<ScreenArea> one {{QRect(0, 0, 1024, 768), 1.0}};
    // Two screens side by side, the right one primary; the left one at twice the density.
    const std::vector<ScreenArea> two {{QRect(0, 0, 800, 600), 2.0}, {QRect(1600, 0, 1280, 1024), 1.0}};
    // The largest 32-bit int; -Far - 1 below is the smallest, so arithmetic on such places must
    // not overflow.
    constexpr int Far = 2147483647;
}

void TestHostPlace::places_data()
{
    QTest::addColumn<std::vector<ScreenArea>>("screens");
    QTest::addColumn<QPoint>("given");
    QTest::addColumn<QPoint>("opens");
    QTest::newRow("on the screen") << one << QPoint(300, 200) << QPoint(300, 200);
    QTest::newRow("the last pixel") << one << QPoint(1023, 767) << QPoint(1023, 767);
    QTest::newRow("far off: the primary screen's corner") << one << QPoint(Far, Far) << QPoint(1023, 767);
    QTest::newRow("negative: the top left corner") << one << QPoint(-Far - 1, -5) << QPoint(0, 0);
    // At density 2 the 800 by 600 screen covers 1600 by 1200 of the host's pixels, so (1000, 400)
    // lies on it and becomes (500, 200).
    QTest::newRow("dense screen: halved") << two << QPoint(1000, 400) << QPoint(500, 200);
    QTest::newRow("second screen: as given") << two << QPoint(2000, 1000) << QPoint(2000, 1000);
    // Row 1500 is past the 1200 rows of the left screen, so the point is on neither. It is moved
    // to the nearest point of the primary screen: x from 100 up to 1600, y from 1500 down to 1023.
    QTest::newRow("below the dense screen: onto the primary one") << two << QPoint(100, 1500) << QPoint(1600, 1023);
    // The last column is 1600 + 1280 - 1 = 2879.
    QTest::newRow("far off with two: the primary one's corner") << two << QPoint(Far, Far) << QPoint(2879, 1023);
}

void TestHostPlace::places()
{
    QFETCH(std::vector<ScreenArea>, screens);
    QFETCH(QPoint, given);
    QFETCH(QPoint, opens);
    // The index of the primary screen: 1 % 1 = 0 with one screen, 1 % 2 = 1 with two.
    QCOMPARE(vantrel::qt::placeOnScreens(given, screens, 1 % screens.size()), opens);
}

QTEST_GUILESS_MAIN(TestHostPlace)
#include "tst_host_place.moc"
