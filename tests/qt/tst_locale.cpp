/*
 * Checks that the free-space line follows the digit grouping and decimal sign of a locale. A row's
 * locale goes through numberSeparators(), and measureFreeSpace() then writes the free space of a
 * fake drive with those separators, once in megabytes and once in bytes.
 */
#include <QLocale>
#include <QTest>

#include "measure/free_space.h"
#include "qt/application.h"
#include "support/fake_system.h"

using namespace vantrel;

class TestLocale final : public QObject
{
    Q_OBJECT

private slots:
    void figuresFollowTheLocale_data();
    void figuresFollowTheLocale();
};

void TestLocale::figuresFollowTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("megabytes");
    QTest::addColumn<QString>("bytes");
    QTest::newRow("English") << "en_US"
                             << "1,234.5 MB"
                             << "1,294,467,072  B";
    QTest::newRow("German") << "de_DE"
                            << "1.234,5 MB"
                            << "1.294.467.072  B";
    // Written as an escape, since the character looks like an ordinary blank in an editor.
    QTest::newRow("French: narrow no-break space")
            << "fr_FR" << QStringLiteral("1\u202F234,5 MB") << QStringLiteral("1\u202F294\u202F467\u202F072  B");
    QTest::newRow("C") << "C"
                       << "1,234.5 MB"
                       << "1,294,467,072  B";
}

void TestLocale::figuresFollowTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, megabytes);
    QFETCH(QString, bytes);
    const measure::Separators separators = qt::numberSeparators(QLocale(locale));
    test::FakeSystem system;
    test::FakeDrive drive;
    // One sector of 512 bytes makes a cluster 512 bytes, so 1294467072 / 512 = 2528256 free
    // clusters come out without a remainder, and 1294467072 / 1048576 is exactly 1234.5.
    drive.sectorsPerCluster = 1;
    drive.bytesPerSector = 512;
    drive.freeClusters = 1294467072 / 512;   // 1,234.5 megabytes
    system.addDrive('c', drive);
    const auto line = [&](measure::Unit unit) {
        return QString::fromStdString(measure::measureFreeSpace(unit, "c:", system, separators).line);
    };
    // The drive is asked for as "c:" but shown as "C:\", and the locale changes nothing in front
    // of the figure.
    QCOMPARE(line(measure::Unit::MegaBytes), QStringLiteral("Free on Fixed C:\\ = ") + megabytes);
    QCOMPARE(line(measure::Unit::Bytes), QStringLiteral("Free on Fixed C:\\ = ") + bytes);
}

QTEST_GUILESS_MAIN(TestLocale)
#include "tst_locale.moc"
