// Checks the committed pictures: file formats, the readout bars' shape and the icon.

#include <cstdlib>
#include <set>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTest>
#include <QtEndian>

namespace
{

    // The build passes this folder in. It serves the theme icons, which are read from disk; the
    // other pictures come from the resources under ":/vantrel/".
    const QString kPictures = QStringLiteral(VANTREL_PICTURES_DIR);

    // Gives an empty array when the file cannot be opened, which then fails the caller's check of
    // the size or of the first characters.
    QByteArray readAll(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    // BMP files store their numbers with the low byte first, whatever the machine. The caller must
    // know that the bytes reach past the offset; bitmapFile() checks the length before its first
    // read.
    quint16 u16(const QByteArray &bytes, int at)
    {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    }

    quint32 u32(const QByteArray &bytes, int at)
    {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    }

    // Signed, because a BMP height may be negative, which means rows stored from the top down.
    qint32 i32(const QByteArray &bytes, int at)
    {
        return qFromLittleEndian<qint32>(bytes.constData() + at);
    }

    // The sum of the differences in red, green and blue, from 0 for equal colours up to 765; alpha
    // is left out. White against the grey (127, 127, 127) gives 3 * 128 = 384.
    int distance(const QColor &a, const QColor &b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }

}   // namespace

// Calls none of the program's own code: the tests look at the picture files through Qt, so a
// failure points at a picture and not at the code that loads it.
class TestPictures final : public QObject
{
    Q_OBJECT

private slots:
    void bitmapFile_data();
    void bitmapFile();
    void bar_data();
    void bar();
    void doubleResolution_data();
    void doubleResolution();
    void programIcon();
    void themeIcon_data();
    void themeIcon();
};

void TestPictures::bitmapFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("white bar") << "white_bar.bmp" << QSize(241, 17);
    QTest::newRow("blue bar") << "blue_bar.bmp" << QSize(241, 17);
    QTest::newRow("logo") << "logo.bmp" << QSize(157, 89);
    QTest::newRow("photo") << "photo.bmp" << QSize(150, 89);
}

void TestPictures::bitmapFile()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    const QByteArray bytes = readAll(QStringLiteral(":/vantrel/") + name);
    QVERIFY(bytes.size() > 54);
    // BMP rows are padded to a multiple of four bytes. A bar of 241 pixels has 723 bytes of
    // colour, and (723 + 3) / 4 * 4 = 724.
    const int rowBytes = (size.width() * 3 + 3) / 4 * 4;

    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(u32(bytes, 2), quint32(bytes.size()));
    QCOMPARE(u32(bytes, 10), 54u);   // pixels right after both headers
    QCOMPARE(u32(bytes, 14), 40u);   // BITMAPINFOHEADER
    QCOMPARE(i32(bytes, 18), size.width());
    QCOMPARE(i32(bytes, 22), size.height());   // positive: rows bottom-up
    // One plane of 24 bits per pixel, the three bytes that rowBytes counts on.
    QCOMPARE(u16(bytes, 26), quint16(1));
    QCOMPARE(u16(bytes, 28), quint16(24));
    QCOMPARE(u32(bytes, 30), 0u);   // BI_RGB
    // The headers and the padded rows fill the file, with nothing behind them: 54 + 724 * 17 =
    // 12362 bytes for a bar.
    QCOMPARE(int(bytes.size()), 54 + rowBytes * size.height());

    // The fields were read by hand above; this shows that Qt's own reader accepts the file too.
    QCOMPARE(QImage::fromData(bytes, "BMP").size(), size);
}

void TestPictures::bar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("body");
    QTest::addColumn<QColor>("end");
    QTest::newRow("white") << "white_bar.bmp" << QColor(255, 255, 255) << QColor(18, 18, 18);
    QTest::newRow("blue") << "blue_bar.bmp" << QColor(54, 119, 252) << QColor(7, 11, 18);
}

// Walks the bar from left to right: columns 0 to 18 run from grey to the body colour, 19 to 222
// keep it, and 223 to 240 run on to the end colour. The last row is a black line.
void TestPictures::bar()
{
    QFETCH(QString, name);
    QFETCH(QColor, body);
    QFETCH(QColor, end);

    const QImage bar(QStringLiteral(":/vantrel/") + name);
    QCOMPARE(bar.size(), QSize(241, 17));
    const QColor grey(127, 127, 127);

    // Stops before row 16, the black line, which has its own check below.
    for (int y = 0; y < 16; ++y)
    {
        QCOMPARE(bar.pixelColor(0, y), grey);
        QCOMPARE(bar.pixelColor(18, y), body);
        for (int x = 19; x < 223; ++x)
            QCOMPARE(bar.pixelColor(x, y), body);
        // The right end begins here: the first column that has left the body colour.
        QVERIFY(bar.pixelColor(223, y) != body);
        QCOMPARE(bar.pixelColor(240, y), end);

        // The ends shade steadily: each column is nearer the colour its end runs to.
        for (int x = 1; x <= 18; ++x)
            QVERIFY(distance(bar.pixelColor(x, y), body) < distance(bar.pixelColor(x - 1, y), body));
        // Starts at 224 because each column is compared with the one before it, and 223 is the
        // first shaded one. The comparison is strict, so two equal neighbours fail.
        for (int x = 224; x <= 240; ++x)
            QVERIFY(distance(bar.pixelColor(x, y), end) < distance(bar.pixelColor(x - 1, y), end));
    }
    for (int x = 0; x < 241; ++x)
        QCOMPARE(bar.pixelColor(x, 16), QColor(Qt::black));
}

void TestPictures::doubleResolution_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("twin");
    QTest::newRow("icon") << "icon32.png"
                          << "icon32@2x.png";
    QTest::newRow("white bar") << "white_bar.bmp"
                               << "white_bar@2x.png";
    QTest::newRow("blue bar") << "blue_bar.bmp"
                              << "blue_bar@2x.png";
    QTest::newRow("logo") << "logo.bmp"
                          << "logo@2x.png";
    QTest::newRow("photo") << "photo.bmp"
                           << "photo@2x.png";
}

void TestPictures::doubleResolution()
{
    QFETCH(QString, name);
    QFETCH(QString, twin);

    const QImage picture(QStringLiteral(":/vantrel/") + name);
    const QImage large(QStringLiteral(":/vantrel/") + twin);
    QVERIFY(!picture.isNull());
    // Twice the size both ways: the bars' twins must be 482 by 34 pixels.
    QCOMPARE(large.size(), picture.size() * 2);
    // The twin's corners show the same ground as the picture's.
    QVERIFY(distance(large.pixelColor(0, 0), picture.pixelColor(0, 0)) <= 6);
    // Up to 6 over the three channels together may differ, for instance 2 in each.
    QVERIFY(distance(large.pixelColor(large.width() - 1, large.height() - 1),
                    picture.pixelColor(picture.width() - 1, picture.height() - 1))
            <= 6);
}

// Gathers the distinct opaque colours and counts the clear pixels in one pass, then sets limits on
// both.
void TestPictures::programIcon()
{
    // The small icon is drawn in at most 16 colours, each pixel either clear or opaque.
    const QImage png = QImage(QStringLiteral(":/vantrel/icon32.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(png.size(), QSize(32, 32));
    std::set<QRgb> colours;
    int clear = 0;
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            const QRgb pixel = png.pixel(x, y);
            QVERIFY(qAlpha(pixel) == 0 || qAlpha(pixel) == 255);
            if (qAlpha(pixel) == 0)
            {
                // Skipped before the set, so that a clear pixel's hidden colour does not count
                // towards the 16.
                ++clear;
                continue;
            }
            colours.insert(pixel);
        }
    }
    // Of the 1024 pixels more than 256 must be clear, but not the whole picture, which would pass
    // the colour count with no colours.
    QVERIFY(clear > 32 * 32 / 4);
    QVERIFY(clear < 32 * 32);
    QVERIFY(colours.size() <= 16);
}

void TestPictures::themeIcon_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void TestPictures::themeIcon()
{
    QFETCH(int, size);
    const QString folder = kPictures + QStringLiteral("/icons/hicolor/");
    // arg() fills both places of %1, so 48 gives "48x48/apps/vantrel.png".
    const QImage icon(folder + QStringLiteral("%1x%1/apps/vantrel.png").arg(size));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    // Does not depend on the row's size. The tag must open the file, so an XML declaration in
    // front of it fails.
    QVERIFY(readAll(folder + QStringLiteral("scalable/apps/vantrel.svg")).startsWith("<svg"));
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
