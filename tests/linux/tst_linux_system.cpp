#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "linux/system_linux.h"
#include "measure/free_space.h"
#include "winapi/records.h"

using namespace vantrel::linuxapi;
using namespace vantrel::winapi;
using vantrel::measure::Measurement;
using vantrel::measure::Unit;

Q_DECLARE_METATYPE(vantrel::winapi::CallStatus)

namespace
{
    constexpr int GenerousMs = 10000;

    // Stands in for the drive calls: answers at once, or blocks the visits of a place until
    // the test lets them go.
    struct FakeDrives
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::set<std::string> blocked;
        std::map<std::string, VisitResult> answers;
        int started = 0;
        int finished = 0;

        void block(const std::string &place)
        {
            const std::lock_guard lock(mutex);
            blocked.insert(place);
        }

        void release(const std::string &place)
        {
            const std::lock_guard lock(mutex);
            blocked.erase(place);
            changed.notify_all();
        }

        int startedCount()
        {
            const std::lock_guard lock(mutex);
            return started;
        }

        int finishedCount()
        {
            const std::lock_guard lock(mutex);
            return finished;
        }
    };

    VisitResult healthy(std::uint64_t freeFragments = 256)
    {
        return {true, true, VisitFigures {4096, freeFragments, 1024}, std::nullopt};
    }

    VisitFunction visitOf(const std::shared_ptr<FakeDrives> &drives)
    {
        return [drives](const VisitRequest &request) {
            std::unique_lock lock(drives->mutex);
            ++drives->started;
            drives->changed.wait(lock, [&] { return drives->blocked.count(request.mountPoint) == 0; });
            const auto it = drives->answers.find(request.mountPoint);
            VisitResult result = (it == drives->answers.end()) ? healthy() : it->second;
            if (result.entered && !result.directory)
                result.directory = request.mountPoint;
            ++drives->finished;
            return result;
        };
    }

    const std::string RootLine = "28 1 8:2 / / rw - ext4 /dev/sda2 rw\n";
    const std::string RamLine = "40 28 0:40 / /media/ram rw - tmpfs tmpfs rw\n";
    const std::string TabLine = "41 28 0:41 / /media/tab\\011here rw - tmpfs tmpfs rw\n";
    const std::string StickLine = "42 28 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n";

    // Timing without visits made ahead, so that each call's visits can be counted.
    DriveWorker::Timing oneVisitPerCall()
    {
        DriveWorker::Timing timing;
        timing.fresh = std::chrono::milliseconds {0};
        return timing;
    }

    // A system on the fake drives with a mount table the test sets.
    struct Rig
    {
        explicit Rig(DriveWorker::Timing timing = oneVisitPerCall(),
                std::string table = RootLine + RamLine + TabLine + StickLine)
            : drives(std::make_shared<FakeDrives>())
            , nextTable(std::make_shared<std::optional<std::string>>(std::move(table)))
        {
            LinuxSystemSources sources;
            sources.mountTable = [next = nextTable] { return std::exchange(*next, std::nullopt); };
            sources.removable = [](const MountEntry &entry) { return entry.source.starts_with("/dev/sdb"); };
            sources.visit = visitOf(drives);
            sources.kernelRelease = [] { return std::string("6.1.0-18-amd64"); };
            sources.timing = timing;
            system = std::make_unique<LinuxSystem>(std::move(sources));
        }

        Measurement measure(char letter, Unit unit = Unit::MegaBytes)
        {
            for (const std::string &entry : system->driveList(letter))
            {
                if (entry.front() == letter)
                    return vantrel::measure::measureFreeSpace(unit, entry, *system, {});
            }
            return vantrel::measure::measureFreeSpace(unit, std::string {letter, ':'}, *system, {});
        }

        std::shared_ptr<FakeDrives> drives;
        std::shared_ptr<std::optional<std::string>> nextTable;
        std::unique_ptr<LinuxSystem> system;
    };

    QString text(const std::string &value)
    {
        return QString::fromStdString(value);
    }

    QStringList texts(const std::vector<std::string> &values)
    {
        QStringList list;
        for (const std::string &value : values)
            list << text(value);
        return list;
    }

    std::uint64_t mountIdOf(const QString &path)
    {
        struct statx status
        { };
        if ((::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_MNT_ID, &status) != 0)
                || ((status.stx_mask & STATX_MNT_ID) == 0))
            return 0;
        return status.stx_mnt_id;
    }
}

class TestLinuxSystem final : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_startDirectory = QDir::currentPath();
    }

    void cleanup()
    {
        QDir::setCurrent(m_startDirectory);
    }

    void splitFreeSpace_data()
    {
        QTest::addColumn<quint64>("fragmentSize");
        QTest::addColumn<quint64>("freeFragments");
        QTest::addColumn<quint64>("totalFragments");
        QTest::addColumn<bool>("split");
        QTest::addColumn<quint32>("sectorsPerCluster");
        QTest::addColumn<quint32>("bytesPerSector");
        QTest::addColumn<quint32>("freeClusters");
        QTest::addColumn<quint32>("totalClusters");
        const quint64 max = 0xFFFFFFFFULL;
        QTest::newRow("4 KiB fragments") << 4096ULL << 1000ULL << 2000ULL << true << 8U << 512U << 1000U << 2000U;
        QTest::newRow("512-byte fragments") << 512ULL << 7ULL << 7ULL << true << 1U << 512U << 7U << 7U;
        QTest::newRow("fragment not a multiple of 512") << 1000ULL << 3ULL << 9ULL << true << 1U << 1000U << 3U << 9U;
        QTest::newRow("small fragment") << 100ULL << 5ULL << 5ULL << true << 1U << 100U << 5U << 5U;
        QTest::newRow("full drive") << 4096ULL << 0ULL << 10ULL << true << 8U << 512U << 0U << 10U;
        QTest::newRow("largest count that fits")
                << 4096ULL << max << max << true << 8U << 512U << quint32(max) << quint32(max);
        QTest::newRow("16 TiB free: the cluster doubles")
                << 4096ULL << (max + 1) << (max + 1) << true << 16U << 512U << 0x80000000U << 0x80000000U;
        QTest::newRow("just over: rounds down to a cluster")
                << 4096ULL << (max + 2) << (max + 2) << true << 16U << 512U << 0x80000000U << 0x80000000U;
        QTest::newRow("64 TiB and a bit") << 4096ULL << ((1ULL << 34) + 3) << ((1ULL << 34) + 3) << true << 64U << 512U
                                          << 0x80000000U << 0x80000000U;
        QTest::newRow("total capped") << 4096ULL << 10ULL << (1ULL << 40) << true << 8U << 512U << 10U << quint32(max);
        QTest::newRow("no fragment size") << 0ULL << 10ULL << 10ULL << false << 0U << 0U << 0U << 0U;
        QTest::newRow("fragment beyond 32 bits") << (1ULL << 33) << 10ULL << 10ULL << false << 0U << 0U << 0U << 0U;
    }

    void splitFreeSpace()
    {
        QFETCH(quint64, fragmentSize);
        QFETCH(quint64, freeFragments);
        QFETCH(quint64, totalFragments);
        QFETCH(bool, split);
        const std::optional<DiskFreeSplit> result =
                vantrel::linuxapi::splitFreeSpace(fragmentSize, freeFragments, totalFragments);
        QCOMPARE(result.has_value(), split);
        if (!split)
            return;
        QTEST(result->sectorsPerCluster, "sectorsPerCluster");
        QTEST(result->bytesPerSector, "bytesPerSector");
        QTEST(result->freeClusters, "freeClusters");
        QTEST(result->totalClusters, "totalClusters");
    }

    void kernelRelease_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<quint32>("major");
        QTest::addColumn<quint32>("minor");
        QTest::addColumn<quint32>("build");
        QTest::newRow("Debian") << "6.1.0-18-amd64" << 6U << 1U << 0U;
        QTest::newRow("Ubuntu") << "5.15.0-91-generic" << 5U << 15U << 0U;
        QTest::newRow("three numbers") << "6.18.44-fc-v3296" << 6U << 18U << 44U;
        QTest::newRow("candidate") << "6.8.0-rc1" << 6U << 8U << 0U;
        QTest::newRow("two numbers and a tag") << "6.1-rc1" << 6U << 1U << 0U;
        QTest::newRow("one number") << "6" << 6U << 0U << 0U;
        QTest::newRow("four numbers") << "2.6.32.71" << 2U << 6U << 32U;
        QTest::newRow("no number first") << "linux-6.1" << 0U << 0U << 0U;
        QTest::newRow("empty") << "" << 0U << 0U << 0U;
        QTest::newRow("too large") << "99999999999.1.2" << 0xFFFFFFFFU << 1U << 2U;
    }

    void kernelRelease()
    {
        QFETCH(QString, release);
        const KernelVersion version = parseKernelRelease(release.toStdString());
        QTEST(version.major, "major");
        QTEST(version.minor, "minor");
        QTEST(version.build, "build");
    }

    void versionRecord()
    {
        Rig rig;
        OSVERSIONINFO record {};
        record.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
        QVERIFY(rig.system->GetVersionExA(&record) != 0);
        QCOMPARE(record.dwPlatformId, VER_PLATFORM_WIN32s);
        QCOMPARE(record.dwMajorVersion, 6U);
        QCOMPARE(record.dwMinorVersion, 1U);
        QCOMPARE(record.dwBuildNumber, 0U);
        QCOMPARE(record.dwOSVersionInfoSize, 148U);

        OSVERSIONINFO unsized {};
        QCOMPARE(rig.system->GetVersionExA(&unsized), 0);
        QCOMPARE(unsized.dwMajorVersion, 0U);

        // The running kernel's own release gives the same numbers as its text.
        LinuxSystem running;
        QVERIFY(running.GetVersionExA(&record) != 0);
        QCOMPARE(record.dwMajorVersion, parseKernelRelease(runningKernelRelease()).major);
        QVERIFY(record.dwMajorVersion >= 3);
    }

    void metrics_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("lockDebugging");
        QTest::addColumn<int>("cpus");
        QTest::addColumn<quint64>("memoryMiB");
        QTest::addColumn<int>("cleanBoot");
        QTest::addColumn<int>("debug");
        QTest::addColumn<int>("slow");
        const QString normal = "BOOT_IMAGE=/boot/vmlinuz-6.1.0-18-amd64 root=UUID=1234 ro quiet";
        QTest::newRow("normal") << normal << false << 4 << 8192ULL << 0 << 0 << 0;
        QTest::newRow("rescue target") << normal + " systemd.unit=rescue.target" << false << 4 << 8192ULL << 1 << 0
                                       << 0;
        QTest::newRow("emergency target")
                << normal + " systemd.unit=emergency.target" << false << 4 << 8192ULL << 1 << 0 << 0;
        QTest::newRow("graphical target")
                << normal + " systemd.unit=graphical.target" << false << 4 << 8192ULL << 0 << 0 << 0;
        QTest::newRow("single") << normal + " single" << false << 4 << 8192ULL << 1 << 0 << 0;
        QTest::newRow("runlevel S") << normal + " S" << false << 4 << 8192ULL << 1 << 0 << 0;
        QTest::newRow("runlevel 1") << normal + " 1\n" << false << 4 << 8192ULL << 1 << 0 << 0;
        QTest::newRow("word inside another") << normal + " singleuser" << false << 4 << 8192ULL << 0 << 0 << 0;
        QTest::newRow("debug") << normal + " debug" << false << 4 << 8192ULL << 0 << 1 << 0;
        QTest::newRow("debug log option only") << normal + " debugfs=on" << false << 4 << 8192ULL << 0 << 0 << 0;
        QTest::newRow("lock debugging kernel") << normal << true << 4 << 8192ULL << 0 << 1 << 0;
        QTest::newRow("one CPU, 512 MiB") << normal << false << 1 << 512ULL << 0 << 0 << 1;
        QTest::newRow("one CPU, 1 GiB") << normal << false << 1 << 1024ULL << 0 << 0 << 0;
        QTest::newRow("two CPUs, 512 MiB") << normal << false << 2 << 512ULL << 0 << 0 << 0;
        QTest::newRow("one CPU, memory unknown") << normal << false << 1 << 0ULL << 0 << 0 << 0;
        QTest::newRow("rescue, debug and slow") << "emergency debug" << false << 1 << 256ULL << 1 << 1 << 1;
    }

    void metrics()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, lockDebugging);
        QFETCH(int, cpus);
        QFETCH(quint64, memoryMiB);
        const SystemFacts facts {commandLine.toStdString(), lockDebugging, cpus, memoryMiB * 1024 * 1024};
        QTEST(static_cast<int>(systemMetric(SM_CLEANBOOT, facts)), "cleanBoot");
        QTEST(static_cast<int>(systemMetric(SM_DEBUG, facts)), "debug");
        QTEST(static_cast<int>(systemMetric(SM_SLOWMACHINE, facts)), "slow");
        QCOMPARE(systemMetric(0, facts), 0);
    }

    void factsFromFiles()
    {
        QTemporaryDir dir;
        QFile commandLine(dir.filePath("cmdline"));
        QVERIFY(commandLine.open(QIODevice::WriteOnly));
        commandLine.write("root=/dev/sda2 ro single\n");
        commandLine.close();
        QFile lockdep(dir.filePath("lockdep"));
        QVERIFY(lockdep.open(QIODevice::WriteOnly));

        SystemFacts facts =
                readSystemFacts({commandLine.fileName().toStdString(), dir.filePath("lockdep").toStdString()});
        QCOMPARE(text(facts.commandLine), QStringLiteral("root=/dev/sda2 ro single\n"));
        QVERIFY(facts.lockDebugging);
        QVERIFY(facts.cpuCount >= 1);
        QVERIFY(facts.memoryBytes > 0);
        QCOMPARE(systemMetric(SM_CLEANBOOT, facts), 1);

        facts = readSystemFacts({dir.filePath("none").toStdString(), dir.filePath("none").toStdString()});
        QVERIFY(facts.commandLine.empty());
        QVERIFY(!facts.lockDebugging);
    }

    void driveListAndTypes()
    {
        Rig rig;
        QCOMPARE(texts(rig.system->driveList(0)),
                (QStringList {"c: [/]", "d: [/media/ram]", "e: [/media/tab\\011here]", "f: [/media/stick]"}));
        QCOMPARE(rig.system->GetDriveTypeA("c:"), DRIVE_FIXED);
        QCOMPARE(rig.system->GetDriveTypeA("D:"), DRIVE_RAMDISK);
        QCOMPARE(rig.system->GetDriveTypeA("f:"), DRIVE_REMOVABLE);
        QCOMPARE(rig.system->GetDriveTypeA("y:"), DRIVE_NO_ROOT_DIR);
        QCOMPARE(rig.drives->startedCount(), 0);
    }

    // A whole measuring tick on the layer: the line names the place as the mount table
    // writes it.
    void measuringTick()
    {
        Rig rig;
        const Measurement measured = rig.measure('e');
        QCOMPARE(measured.outcome, Measurement::Outcome::Line);
        QCOMPARE(text(measured.line), QStringLiteral("Free on RAM Disk /media/tab\\011here = 1. MB"));
        std::uint32_t sectors = 0;
        std::uint32_t bytes = 0;
        std::uint32_t free = 0;
        std::uint32_t total = 0;
        QVERIFY(rig.system->GetDiskFreeSpaceA("\\", &sectors, &bytes, &free, &total) != 0);
        QCOMPARE(sectors, 8U);
        QCOMPARE(bytes, 512U);
        QCOMPARE(free, 256U);
        QCOMPARE(total, 1024U);
        QVERIFY(rig.system->GetDiskFreeSpaceA("E:\\", &sectors, &bytes, &free, &total) != 0);
        QCOMPARE(rig.system->GetDiskFreeSpaceA("d:\\", &sectors, &bytes, &free, &total), 0);
        QCOMPARE(rig.system->changeDirectory("\\elsewhere"), CallStatus::Failed);
        QCOMPARE(rig.drives->startedCount(), 1);
    }

    void visitOutcomes_data()
    {
        QTest::addColumn<bool>("mounted");
        QTest::addColumn<bool>("entered");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<CallStatus>("change");
        QTest::addColumn<CallStatus>("directory");
        QTest::addColumn<bool>("line");
        QTest::newRow("answers") << true << true << true << CallStatus::Ok << CallStatus::Ok << true;
        QTest::newRow("folder left behind, another filesystem there")
                << false << false << false << CallStatus::Failed << CallStatus::Failed << false;
        QTest::newRow("no search permission")
                << true << false << false << CallStatus::Ok << CallStatus::Failed << false;
        QTest::newRow("statvfs fails") << true << true << false << CallStatus::Ok << CallStatus::Ok << false;
    }

    void visitOutcomes()
    {
        QFETCH(bool, mounted);
        QFETCH(bool, entered);
        QFETCH(bool, measured);
        Rig rig;
        VisitResult answer = healthy();
        answer.mounted = mounted;
        answer.entered = entered;
        if (!measured)
            answer.figures.reset();
        rig.drives->answers["/media/ram"] = answer;

        QTEST(rig.system->changeDrive('d'), "change");
        QTEST(rig.system->changeDirectory("\\"), "directory");
        std::uint32_t sectors = 0;
        std::uint32_t bytes = 0;
        std::uint32_t free = 0;
        std::uint32_t total = 0;
        QFETCH(bool, line);
        QCOMPARE(rig.system->GetDiskFreeSpaceA("\\", &sectors, &bytes, &free, &total) != 0, line);
        QCOMPARE(rig.measure('d').outcome, line ? Measurement::Outcome::Line : Measurement::Outcome::Failed);
    }

    void unmountedDrive()
    {
        Rig rig;
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Line);

        *rig.nextTable = RootLine + TabLine + StickLine;
        QCOMPARE(rig.system->changeDrive('d'), CallStatus::Failed);
        QCOMPARE(rig.drives->startedCount(), 1);
        QCOMPARE(rig.system->GetDriveTypeA("d:"), DRIVE_NO_ROOT_DIR);
        QCOMPARE(texts(rig.system->driveList('d')),
                (QStringList {"c: [/]", "d: [/media/ram]", "e: [/media/tab\\011here]", "f: [/media/stick]"}));
        QCOMPARE(texts(rig.system->driveList(0)),
                (QStringList {"c: [/]", "e: [/media/tab\\011here]", "f: [/media/stick]"}));
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Failed);

        *rig.nextTable = RootLine + TabLine + StickLine + "90 28 0:90 / /media/ram rw - tmpfs tmpfs rw\n";
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Line);
    }

    // Pending within the answer wait, failed once the drive has not answered for two
    // seconds and then at once without new work, measured again when it answers.
    void hungDrive()
    {
        Rig rig;
        QCOMPARE(rig.system->changeDrive('d'), CallStatus::Ok);
        rig.drives->block("/media/ram");

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.system->changeDrive('d'), CallStatus::Pending);
        QVERIFY(clock.elapsed() < GenerousMs);
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Pending);
        QCOMPARE(rig.drives->startedCount(), 2);

        QTRY_COMPARE_WITH_TIMEOUT(rig.system->changeDrive('d'), CallStatus::Failed, GenerousMs);
        QVERIFY(clock.elapsed() >= 2000);
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Failed);
        QCOMPARE(rig.drives->startedCount(), 2);

        // Other drives have threads of their own.
        QCOMPARE(rig.measure('e').outcome, Measurement::Outcome::Line);

        rig.drives->release("/media/ram");
        QTRY_COMPARE_WITH_TIMEOUT(rig.drives->finishedCount(), 3, GenerousMs);
        rig.drives->answers["/media/ram"] = healthy(512);
        const Measurement measured = rig.measure('d');
        QCOMPARE(measured.outcome, Measurement::Outcome::Line);
        QCOMPARE(text(measured.line), QStringLiteral("Free on RAM Disk /media/ram = 2. MB"));
        QCOMPARE(rig.drives->startedCount(), 4);
    }

    // A slow answer is the answer of the next call, without a visit of its own.
    void slowDrive()
    {
        Rig rig;
        rig.drives->block("/media/ram");
        rig.drives->answers["/media/ram"] = healthy(512);
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Pending);
        rig.drives->release("/media/ram");
        QTRY_COMPARE_WITH_TIMEOUT(rig.drives->finishedCount(), 1, GenerousMs);

        rig.drives->answers["/media/ram"] = healthy(1024);
        QCOMPARE(text(rig.measure('d').line), QStringLiteral("Free on RAM Disk /media/ram = 2. MB"));
        QCOMPARE(rig.drives->startedCount(), 1);
        QCOMPARE(text(rig.measure('d').line), QStringLiteral("Free on RAM Disk /media/ram = 4. MB"));
    }

    // A late answer belongs to the drive it was made for: after another drive was measured,
    // the drive is visited afresh.
    void lateAnswerAfterAnotherDrive()
    {
        Rig rig;
        rig.drives->block("/media/ram");
        QCOMPARE(rig.system->changeDrive('d'), CallStatus::Pending);
        rig.drives->release("/media/ram");
        QTRY_COMPARE_WITH_TIMEOUT(rig.drives->finishedCount(), 1, GenerousMs);
        QCOMPARE(rig.measure('e').outcome, Measurement::Outcome::Line);
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Line);
        QCOMPARE(rig.drives->startedCount(), 3);
    }

    // Steady calls find their visit made ahead: from the second call on, each answers with
    // the visit started by the call before and starts the next one.
    void visitsMadeAhead()
    {
        DriveWorker::Timing timing;
        timing.fresh = std::chrono::milliseconds {GenerousMs};
        Rig rig(timing);
        QCOMPARE(text(rig.measure('d').line), QStringLiteral("Free on RAM Disk /media/ram = 1. MB"));
        QCOMPARE(text(rig.measure('d').line), QStringLiteral("Free on RAM Disk /media/ram = 1. MB"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.drives->finishedCount(), 3, GenerousMs);

        rig.drives->answers["/media/ram"] = healthy(512);
        QCOMPARE(text(rig.measure('d').line), QStringLiteral("Free on RAM Disk /media/ram = 1. MB"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.drives->finishedCount(), 4, GenerousMs);

        // A visit made ahead that hangs is waited for as any other.
        rig.drives->block("/media/ram");
        QCOMPARE(text(rig.measure('d').line), QStringLiteral("Free on RAM Disk /media/ram = 2. MB"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.drives->startedCount(), 5, GenerousMs);
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Pending);
        QTRY_COMPARE_WITH_TIMEOUT(rig.system->changeDrive('d'), CallStatus::Failed, GenerousMs);
        QCOMPARE(rig.drives->startedCount(), 5);
        rig.drives->release("/media/ram");
    }

    void endsWithoutWaitingForAHungVisit()
    {
        auto rig = std::make_unique<Rig>();
        const std::shared_ptr<FakeDrives> drives = rig->drives;
        drives->block("/media/ram");
        QCOMPARE(rig->system->changeDrive('d'), CallStatus::Pending);
        QElapsedTimer clock;
        clock.start();
        rig.reset();
        QVERIFY(clock.elapsed() < GenerousMs);
        drives->release("/media/ram");
        QTRY_COMPARE_WITH_TIMEOUT(drives->finishedCount(), 1, GenerousMs);
    }

    void realVisit()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString place = QDir(dir.path()).canonicalPath();
        const std::uint64_t mountId = mountIdOf(place);

        const VisitResult result = visitMountPoint({place.toStdString(), mountId});
        QVERIFY(result.mounted);
        QVERIFY(result.entered);
        QCOMPARE(QDir::currentPath(), place);
        QCOMPARE(text(result.directory.value_or("")), place);
        struct statvfs status
        { };
        QCOMPARE(::statvfs(QFile::encodeName(place).constData(), &status), 0);
        QVERIFY(result.figures.has_value());
        QCOMPARE(result.figures->fragmentSize, std::uint64_t {status.f_frsize});
        QCOMPARE(result.figures->totalFragments, std::uint64_t {status.f_blocks});

        if (mountId == 0)
            QSKIP("the kernel does not tell the mount of a file");
        QVERIFY(!visitMountPoint({place.toStdString(), mountId + 1000}).mounted);
    }

    void realTick()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string place = QDir(dir.path()).canonicalPath().toStdString();
        auto table = std::make_shared<std::optional<std::string>>(
                RootLine + std::to_string(mountIdOf(dir.path())) + " 28 8:9 / " + place + " rw - ext4 /dev/sda9 rw\n");
        LinuxSystemSources sources;
        sources.mountTable = [table] { return std::exchange(*table, std::nullopt); };
        sources.removable = [](const MountEntry &) { return false; };
        LinuxSystem system(std::move(sources));

        const Measurement measured = vantrel::measure::measureFreeSpace(Unit::Bytes, "d: [" + place + "]", system, {});
        QCOMPARE(measured.outcome, Measurement::Outcome::Line);
        QVERIFY2(measured.line.starts_with("Free on Fixed " + place + " = "), measured.line.c_str());
        QVERIFY(measured.line.ends_with("  B"));
        QCOMPARE(QDir::currentPath().toStdString(), place);
    }

    void noSearchPermission()
    {
        if (::geteuid() == 0)
            QSKIP("permissions do not hold for root");
        QTemporaryDir dir;
        const QString locked = dir.filePath("locked");
        QVERIFY(QDir().mkdir(locked));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const VisitResult result = visitMountPoint({locked.toStdString(), 0});
        QVERIFY(result.mounted);
        QVERIFY(!result.entered);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void startDrive()
    {
        Rig rig;
        QVERIFY(QDir::setCurrent("/"));
        QCOMPARE(rig.system->currentDrive(), 'c');
        QCOMPARE(text(rig.system->currentDirectory().value_or("")), QStringLiteral("/"));
    }

private:
    QString m_startDirectory;
};

QTEST_GUILESS_MAIN(TestLinuxSystem)
#include "tst_linux_system.moc"
