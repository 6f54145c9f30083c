/*
 * Checks how a drive's free bytes become the one line of text the program shows. The figure
 * patterns are tested directly and then again through measureFreeSpace, which takes a unit, a
 * drive entry, a system and separators, and gives back an outcome with a line. Each test registers
 * FakeDrive objects with a FakeSystem, so type, geometry and failures are chosen by the test and
 * no real disk is touched. The fake also keeps call counts and the current drive, which some tests
 * read after the measurement to check its side effects.
 */
#include <QTest>

#include "measure/drive_type.h"
#include "measure/free_space.h"
#include "measure/format_cases.h"
#include "winapi/fake_system.h"

using namespace vantrel;

namespace
{
    // The grouping mark comes first and the decimal mark second, so 102400000 bytes reads
    // 102,400,000 with English and 102.400.000 with German. Swapping the two strings would still
    // compile.
    const measure::Separators English {",", "."};
    const measure::Separators German {".", ","};
}

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name plus
// _data. A renamed _data slot is no longer paired, and QFETCH in its test then finds no columns.
class TestFreeSpace final : public QObject
{
    Q_OBJECT

private slots:
    void figureText_data();
    void figureText();
    void lineForEachUnit_data();
    void lineForEachUnit();
    void driveTypeName_data();
    void driveTypeName();
    void cdRomIsNotMeasured_data();
    void cdRomIsNotMeasured();
    void failures_data();
    void failures();
    void largeDrivesAreMeasured();
    void leavesTheMeasuredDriveCurrent();
};

// Turns the shared FormatCases table into rows, so a case added there is tested here without
// further code. The unit travels as an int and is cast back in figureText.
void TestFreeSpace::figureText_data()
{
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    for (const test::FormatCase &row : test::FormatCases)
    {
        QTest::newRow(row.name) << quint64 {row.freeBytes} << static_cast<int>(row.unit)
                                << QString::fromUtf8(row.english) << QString::fromUtf8(row.german);
    }
}

// Tests each row in two stages: first the bare pattern functions, then the complete line from a
// fake drive whose geometry multiplies out to the same number of bytes.
void TestFreeSpace::figureText()
{
    QFETCH(quint64, freeBytes);
    QFETCH(int, unit);
    QFETCH(QString, english);
    QFETCH(QString, german);

    const measure::Unit measured = static_cast<measure::Unit>(unit);
    // A unit that is neither Bytes nor KiloBytes gets the megabyte divisor, so a new unit would
    // need its own branch here and in the choice of pattern below.
    const std::uint64_t divisor = (measured == measure::Unit::Bytes) ? 1
            : (measured == measure::Unit::KiloBytes) ? 1024 : 1048576;
    // Only megabytes use the decimal pattern; bytes and kilobytes are whole figures. For 102400000
    // bytes that means 100,000 in kilobytes but 97.66 in megabytes.
    const auto pattern = [&](const measure::Separators &separators) {
        return QString::fromStdString((measured == measure::Unit::MegaBytes)
                ? measure::formatDecimalPattern(freeBytes, divisor, separators)
                : measure::formatWholePattern(freeBytes, divisor, separators));
    };
    // The megabytes pattern writes a bare separator for figures below 1; the tick adds the "0".
    const auto bare = [&](const QString &text, const measure::Separators &separators) {
        // Takes the leading zero off only when the decimal mark follows it directly: an expected
        // "0.50" is compared as ".50", while "0" and "10.50" stay as they are.
        return (measured == measure::Unit::MegaBytes) && text.startsWith(QLatin1String("0"))
                        && text.mid(1).startsWith(QString::fromStdString(separators.decimal))
                ? text.mid(1) : text;
    };
    QCOMPARE(pattern(English), bare(english, English));
    QCOMPARE(pattern(German), bare(german, German));

    // The whole line, from a drive that reports this many free bytes in 512-byte sectors.
    if ((freeBytes % 512 != 0) && (freeBytes > 0xFFFFFFFFULL))
        return;
    // The fake drive counts clusters in 32 bits, so the byte count has to be split to fit. 1536
    // bytes become 3 clusters of 512, while 1000 bytes, not a multiple of 512, become 1000
    // clusters of one byte. A count that is no multiple of 512 and is above 0xFFFFFFFF fits
    // neither way, which is why such rows have already returned.
    const bool sectors = (freeBytes % 512 == 0) && (freeBytes / 512 <= 0xFFFFFFFFULL);
    winapi::FakeDrive drive;
    drive.sectorsPerCluster = 1;
    drive.bytesPerSector = sectors ? 512 : 1;
    drive.freeClusters = static_cast<std::uint32_t>(sectors ? freeBytes / 512 : freeBytes);
    // The suffix brings its own leading spaces, so it is joined to the figure without adding one.
    const QString suffix = QString::fromLatin1(measure::unitInfo(measured).suffix);
    for (const auto &[separators, expected] : {std::pair {English, english}, std::pair {German, german}})
    {
        // A fresh system for each pass keeps the current drive and call counts of the English pass
        // out of the German one.
        winapi::FakeSystem system;
        system.addDrive('c', drive);
        const measure::Measurement result = measure::measureFreeSpace(measured, "c:", system, separators);
        QCOMPARE(int(result.outcome), int(measure::Measurement::Outcome::Line));
        QCOMPARE(QString::fromStdString(result.line), QStringLiteral("Free on Fixed C:\\ = ") + expected + suffix);
    }
}

// The three lines describe the same default drive: 102,400,000 bytes, divided by 1024 gives
// 100,000, and divided by 1048576 gives 97.65625, rounded to 97.66. Bytes and kilobytes have two
// spaces before the unit, megabytes one.
void TestFreeSpace::lineForEachUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("line");
    QTest::newRow("bytes") << int(measure::Unit::Bytes) << QStringLiteral("Free on Fixed C:\\ = 102,400,000  B");
    QTest::newRow("kilobytes") << int(measure::Unit::KiloBytes) << QStringLiteral("Free on Fixed C:\\ = 100,000  KB");
    QTest::newRow("megabytes") << int(measure::Unit::MegaBytes) << QStringLiteral("Free on Fixed C:\\ = 97.66 MB");
}

// The entry carries a label in brackets, and the expected line does not: the text after the colon
// must not leak into the result.
void TestFreeSpace::lineForEachUnit()
{
    QFETCH(int, unit);
    QFETCH(QString, line);
    winapi::FakeSystem system;
    system.addDrive('c');
    const measure::Measurement result
            = measure::measureFreeSpace(static_cast<measure::Unit>(unit), "c: [System]", system, English);
    QCOMPARE(QString::fromStdString(result.line), line);
}

void TestFreeSpace::driveTypeName_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("word");
    QTest::newRow("removable") << uint {winapi::DRIVE_REMOVABLE} << "a:" << "Removable";
    QTest::newRow("fixed") << uint {winapi::DRIVE_FIXED} << "c: [/]" << "Fixed";
    QTest::newRow("remote") << uint {winapi::DRIVE_REMOTE} << "h: [//server/share]" << "Remote";
    QTest::newRow("cd-rom") << uint {winapi::DRIVE_CDROM} << "e: [/media/cdrom]" << "CD-ROM";
    QTest::newRow("ram disk") << uint {winapi::DRIVE_RAMDISK} << "d: [/tmp]" << "RAM Disk";
    QTest::newRow("unknown") << uint {winapi::DRIVE_UNKNOWN} << "f:" << "Unknown";
    QTest::newRow("no root directory") << uint {winapi::DRIVE_NO_ROOT_DIR} << "g:" << "Unknown";
    // A code that matches none of the types above must still give a word.
    QTest::newRow("code out of range") << 7U << "i:" << "Unknown";
}

void TestFreeSpace::driveTypeName()
{
    QFETCH(uint, type);
    QFETCH(QString, entry);
    QFETCH(QString, word);
    winapi::FakeSystem system;
    winapi::FakeDrive drive;
    drive.type = type;
    // The drive is registered under the first character of the entry, so a row's entry must not be
    // empty and must start with its letter.
    system.addDrive(entry.at(0).toLatin1(), drive);
    QCOMPARE(QString::fromStdString(measure::DriveTypeName(entry.toStdString(), system)), word);
    // Only the letter and the colon reach the system: the bare letter gives the same word.
    QCOMPARE(QString::fromStdString(measure::DriveTypeName(entry.left(2).toStdString(), system)), word);
    // No row registers z, so this covers a letter the system does not know, whatever type the row
    // is about.
    QCOMPARE(QString::fromStdString(measure::DriveTypeName("z:", system)), QStringLiteral("Unknown"));
}

void TestFreeSpace::cdRomIsNotMeasured_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("message");
    QTest::newRow("bytes") << int(measure::Unit::Bytes) << "There are no free space on CD-ROM";
    QTest::newRow("kilobytes") << int(measure::Unit::KiloBytes) << "There are no free space on CD-ROM";
    // The megabytes message lacks the word "free". The rows fix both wordings exactly, so making
    // them uniform breaks this test.
    QTest::newRow("megabytes") << int(measure::Unit::MegaBytes) << "There are no space on CD-ROM";
}

// A CD-ROM is answered with a message as an ordinary Line outcome, not as a failure. The call
// count of 0 proves that the type is checked before free space would be queried.
void TestFreeSpace::cdRomIsNotMeasured()
{
    QFETCH(int, unit);
    QFETCH(QString, message);
    winapi::FakeSystem system;
    winapi::FakeDrive disc;
    disc.type = winapi::DRIVE_CDROM;
    system.addDrive('e', disc);
    const measure::Measurement result = measure::measureFreeSpace(static_cast<measure::Unit>(unit), "e:", system, English);
    QCOMPARE(int(result.outcome), int(measure::Measurement::Outcome::Line));
    QCOMPARE(QString::fromStdString(result.line), message);
    QCOMPARE(system.calls.getDiskFreeSpace, 0);

    // Without a disc the drive is not ready: the change of drive fails before the word is asked.
    system.drive('e').changeStatus = winapi::CallStatus::Failed;
    QCOMPARE(int(measure::measureFreeSpace(static_cast<measure::Unit>(unit), "e:", system, English).outcome)
            , int(measure::Measurement::Outcome::Failed));
}

// Each row sets what the change of drive returns and whether the query fails, then names the entry
// to measure. Pending has to stay distinct from Failed.
void TestFreeSpace::failures_data()
{
    QTest::addColumn<int>("changeStatus");
    QTest::addColumn<bool>("queryFails");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("outcome");
    QTest::newRow("drive not ready") << int(winapi::CallStatus::Failed) << false << "a:"
                                     << int(measure::Measurement::Outcome::Failed);
    QTest::newRow("drive not answering yet") << int(winapi::CallStatus::Pending) << false << "a:"
                                             << int(measure::Measurement::Outcome::Pending);
    QTest::newRow("failed free-space query") << int(winapi::CallStatus::Ok) << true << "a:"
                                             << int(measure::Measurement::Outcome::Failed);
    // The last two rows leave the diskette healthy, so their failure comes from the entry alone:
    // one has no letter, the other names a drive that was never added.
    QTest::newRow("no drive selected") << int(winapi::CallStatus::Ok) << false << ""
                                       << int(measure::Measurement::Outcome::Failed);
    QTest::newRow("letter without a drive") << int(winapi::CallStatus::Ok) << false << "q:"
                                            << int(measure::Measurement::Outcome::Failed);
}

void TestFreeSpace::failures()
{
    QFETCH(int, changeStatus);
    QFETCH(bool, queryFails);
    QFETCH(QString, entry);
    QFETCH(int, outcome);
    winapi::FakeSystem system;
    winapi::FakeDrive diskette;
    diskette.type = winapi::DRIVE_REMOVABLE;
    diskette.changeStatus = static_cast<winapi::CallStatus>(changeStatus);
    diskette.queryFails = queryFails;
    system.addDrive('a', diskette);
    const measure::Measurement result
            = measure::measureFreeSpace(measure::Unit::Bytes, entry.toStdString(), system, English);
    QCOMPARE(int(result.outcome), outcome);
    // Without a Line outcome there must be no text either, so no half-built line can be taken for
    // a result.
    QVERIFY(result.line.empty());
}

void TestFreeSpace::largeDrivesAreMeasured()
{
    // 100 GiB free: far beyond what a 32-bit product holds.
    winapi::FakeSystem system;
    winapi::FakeDrive disk;
    disk.sectorsPerCluster = 8;
    disk.bytesPerSector = 512;
    // 8 sectors of 512 bytes make 4096 per cluster, and 26214400 clusters make 107,374,182,400
    // bytes. That is exactly 102400 megabytes, and the decimal pattern then leaves its separator
    // with no digits after it: "102,400.".
    disk.freeClusters = 26214400;
    system.addDrive('c', disk);
    QCOMPARE(QString::fromStdString(measure::measureFreeSpace(measure::Unit::MegaBytes, "c:", system, English).line)
            , QStringLiteral("Free on Fixed C:\\ = 102,400. MB"));
    QCOMPARE(QString::fromStdString(measure::measureFreeSpace(measure::Unit::Bytes, "c:", system, English).line)
            , QStringLiteral("Free on Fixed C:\\ = 107,374,182,400  B"));

    // A product beyond 64 bits cannot be shown truthfully: the tick fails.
    disk.sectorsPerCluster = 0xFFFFFFFFU;
    // Two factors of 0xFFFFFFFF still fit in 64 bits; it is the third that overflows. The check
    // therefore has to cover the last multiplication too.
    disk.bytesPerSector = 0xFFFFFFFFU;
    disk.freeClusters = 0xFFFFFFFFU;
    system.addDrive('c', disk);
    QCOMPARE(int(measure::measureFreeSpace(measure::Unit::Bytes, "c:", system, English).outcome)
            , int(measure::Measurement::Outcome::Failed));
}

// Measuring changes the current drive and does not change it back. The line also shows a root
// given by the drive itself, /tmp, in place of the letter form.
void TestFreeSpace::leavesTheMeasuredDriveCurrent()
{
    winapi::FakeSystem system;
    system.addDrive('c');
    winapi::FakeDrive ram;
    ram.type = winapi::DRIVE_RAMDISK;
    ram.root = "/tmp";
    system.addDrive('d', ram);
    const measure::Measurement result = measure::measureFreeSpace(measure::Unit::MegaBytes, "d: [/tmp]", system, English);
    QCOMPARE(QString::fromStdString(result.line), QStringLiteral("Free on RAM Disk /tmp = 97.66 MB"));
    QCOMPARE(system.currentDrive(), 'd');
    // Fixes the number of type queries for one measurement at two; caching the type or asking once
    // more would fail here.
    QCOMPARE(system.calls.getDriveType, 2);
}

// The guiless main creates only a core application, so the test runs without a display. The moc
// include below it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestFreeSpace)
#include "tst_free_space.moc"
