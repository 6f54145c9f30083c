/*
 * Runs each row of the shared report table through the report builder on a fake system. The data
 * step hands Qt Test only a row number; the test step looks the row up, sets the fake's version
 * and metrics from it and compares the whole text, then the number of system calls made.
 */
#include <QByteArray>
#include <QTest>

#include "about/report_cases.h"
#include "about/system_report.h"
#include "winapi/fake_system.h"

using namespace vantrel;

class TestSystemReport final : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
};

void TestSystemReport::report_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t row = 0; row < test::ReportCases.size(); ++row)
        QTest::newRow(test::ReportCases[row].name) << static_cast<int>(row);
}

void TestSystemReport::report()
{
    QFETCH(int, row);
    const test::ReportCase &given = test::ReportCases[static_cast<std::size_t>(row)];
    winapi::FakeSystem system;
    system.version.dwPlatformId = given.platformId;
    system.version.dwMajorVersion = given.majorVersion;
    system.version.dwMinorVersion = given.minorVersion;
    system.version.dwBuildNumber = given.buildNumber;
    system.versionFails = given.versionFails;
    system.metrics[winapi::SM_CLEANBOOT] = given.cleanBoot;
    system.metrics[winapi::SM_DEBUG] = given.debug;
    system.metrics[winapi::SM_SLOWMACHINE] = given.slowMachine;

    // QCOMPARE leaves the function when it fails, so the call counts below are checked only for a
    // row whose text is right.
    QCOMPARE(QByteArray::fromStdString(about::buildSystemReport(system)), QByteArray(given.report));
    // One version call; the start-up mode is asked once per mode line, then the two warnings.
    QCOMPARE(system.calls.getVersionEx, 1);
    QCOMPARE(system.calls.getSystemMetrics, 5);
}

QTEST_GUILESS_MAIN(TestSystemReport)
#include "tst_system_report.moc"
