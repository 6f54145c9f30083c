// The pictures a status-notifier host gets: both sizes, ARGB in network byte order.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "qt/status_notifier_item.h"

// Builds an icon from a single filled square, has sniPixmaps convert it, and checks the sizes and
// raw bytes that come back. Each row gives one source size and colour, yet both 32 and 64 pixel
// pictures must result, in that order.
class TestStatusNotifier final : public QObject
{
    Q_OBJECT

private slots:
    void pixmaps_data();
    void pixmaps();
};

void TestStatusNotifier::pixmaps_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QRgb>("colour");
    // Red, green and blue all differ, so swapped channels or a reversed byte order cannot pass.
    QTest::newRow("32 px, opaque") << 32 << qRgba(0x11, 0x22, 0x33, 0xFF);
    QTest::newRow("64 px, opaque") << 64 << qRgba(0x11, 0x22, 0x33, 0xFF);
    QTest::newRow("32 px, transparent") << 32 << qRgba(0, 0, 0, 0);
}

void TestStatusNotifier::pixmaps()
{
    QFETCH(int, side);
    QFETCH(QRgb, colour);
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image));

    const vantrel::qt::SniPixmaps pixmaps = vantrel::qt::sniPixmaps(icon);
    QCOMPARE(pixmaps.size(), 2);
    QCOMPARE(pixmaps[0].width, 32);
    QCOMPARE(pixmaps[0].height, 32);
    QCOMPARE(pixmaps[1].width, 64);
    QCOMPARE(pixmaps[1].height, 64);
    for (const vantrel::qt::SniPixmap &pixmap : pixmaps)
    {
        QCOMPARE(pixmap.pixels.size(), qsizetype(pixmap.width) * pixmap.height * 4);
        // Alpha, red, green, blue, whatever the machine's byte order.
        const auto *bytes = reinterpret_cast<const uchar *>(pixmap.pixels.constData());
        // The byte offset of the middle pixel, away from edges that scaling might blend: at 32
        // pixels, (16 * 32 + 16) * 4 = 2112.
        const auto middle = (static_cast<qsizetype>(pixmap.height / 2) * pixmap.width + pixmap.width / 2) * 4;
        QCOMPARE(bytes[middle], uchar(qAlpha(colour)));
        // For a transparent pixel only alpha is compared, as its colour is not visible.
        if (qAlpha(colour) == 0xFF)
        {
            QCOMPARE(bytes[middle + 1], uchar(qRed(colour)));
            QCOMPARE(bytes[middle + 2], uchar(qGreen(colour)));
            QCOMPARE(bytes[middle + 3], uchar(qBlue(colour)));
        }
    }
}

QTEST_MAIN(TestStatusNotifier)
#include "tst_status_notifier.moc"
