/*
 * Tests the Linux side of the drive calls, mostly on a fake set of calls and a fake mount table,
 * and at the end on the real system. A rig joins the two fakes to one system; a test changes
 * places, mounts or the table text, lets a tick measure a drive, and then checks the line, the
 * current directory and the number of calls made. The number of calls matters as much as the
 * result, since a steady tick should cost one call. Fake state is shared with threads started by
 * some tests, so it is changed under the fake's mutex once the system is running. Other tests feed
 * plain tables of values to the functions for splitting sizes, reading kernel versions and
 * deriving metrics.
 */
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <QDir>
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

// Qt Test keeps column values in a QVariant, which needs the type declared to the meta-type system
// before addColumn can use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(vantrel::winapi::CallStatus)

namespace
{
    // The upper limit for waiting on another thread. A passing test goes on as soon as the
    // condition holds, so the length costs time only when something is stuck.
    constexpr std::chrono::seconds Generous {10};

    // Figures with 4096-byte fragments and 1024 of them in all. The default of 256 free is 256 *
    // 4096 = 1,048,576 bytes, shown as 1 MB; 512 gives 2 MB and 768 gives 3 MB, so a line tells
    // which mount was measured.
    FreeSpaceFigures pages(std::uint64_t freeFragments = 256)
    {
        return {4096, freeFragments, 1024};
    }

    // Stands in for the drive calls: places (paths) hold mounts, a descriptor keeps the mount
    // it was opened on, entering one makes its place the current directory, and a kind of call
    // can be held until the test lets it go. Every call is counted.
    struct FakeCalls final : DriveCalls
    {
        // How often each call was made since the last taken(). Failed calls count too, as the
        // counter is raised before the outcome is known.
        struct Counts
        {
            int opens = 0;
            int closes = 0;
            int mountIds = 0;
            int lookups = 0;   // mount ids of paths
            int enters = 0;
            int workingDirectories = 0;
            int figures = 0;
        };

        // Guards all the fields below. A test that changes places, mounts or locked directly takes
        // it as well.
        std::mutex mutex;
        // Two kinds of waiter share this: the test waiting for calls to arrive, and held calls
        // waiting for their release. That is why every signal goes to all of them.
        std::condition_variable changed;
        std::map<std::string, std::uint64_t> places;                       // path: the mount there now
        std::map<std::uint64_t, std::optional<FreeSpaceFigures>> mounts;   // nothing: fstatvfs fails
        std::set<std::uint64_t> locked;                                    // mounts whose root cannot be entered
        // Descriptor: the path and the mount found there when it was opened. Later changes to
        // places do not touch it, just as a real descriptor stays on its filesystem after
        // something is mounted over the path.
        std::map<int, std::pair<std::string, std::uint64_t>> open;
        std::set<std::string> held;   // kinds of call held: "enter", "figures"
        // The number of calls now inside waitIfHeld.
        int waiting = 0;
        // Numbers are never reused, so a descriptor used after its closing cannot be mistaken for
        // a newer one.
        int nextDescriptor = 100;
        // One directory for all threads, as the current directory belongs to the process. Empty
        // makes workingDirectory() fail.
        std::string cwd;
        Counts counts;

        // Has to come before the call it is meant to stop; a call already past its wait is not
        // affected.
        void hold(const std::string &kind)
        {
            const std::lock_guard lock(mutex);
            held.insert(kind);
        }

        // Lets go every waiting call of this kind at once; the order in which they then go on is
        // open.
        void release(const std::string &kind)
        {
            const std::lock_guard lock(mutex);
            held.erase(kind);
            changed.notify_all();
        }

        // Waits until exactly this many calls are held, and gives false after the time limit. With
        // it a test knows that another thread has really reached the call, without sleeping.
        bool waitForWaiting(int count)
        {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, Generous, [&] { return waiting == count; });
        }

        // Returns the counts and sets them to zero in one step, so each stage of a test sees only
        // its own calls.
        Counts taken()
        {
            const std::lock_guard lock(mutex);
            return std::exchange(counts, {});
        }

        std::string currentDirectory()
        {
            const std::lock_guard lock(mutex);
            return cwd;
        }

        // The caller hands over its lock, already taken. The wait gives the mutex up while the
        // call is held, so other calls and the test go on. A call that is not held raises and
        // lowers the count under one lock, so no waiter ever sees it.
        void waitIfHeld(std::unique_lock<std::mutex> &lock, const std::string &kind)
        {
            ++waiting;
            changed.notify_all();
            changed.wait(lock, [&] { return held.count(kind) == 0; });
            --waiting;
        }

        int openPlace(const std::string &path) override
        {
            const std::lock_guard lock(mutex);
            ++counts.opens;
            const auto place = places.find(path);
            if (place == places.end())
                return -1;
            // The mount is noted at the moment of opening. Comparing it later with what the path
            // shows is how a filesystem mounted over the place is noticed.
            open[nextDescriptor] = {path, place->second};
            return nextDescriptor++;
        }

        void closePlace(int descriptor) override
        {
            const std::lock_guard lock(mutex);
            ++counts.closes;
            open.erase(descriptor);
        }

        // at() throws for a descriptor that is closed or was never given out, so a use after
        // closing shows up as a test failure and not as a made-up answer.
        std::uint64_t mountIdOf(int descriptor) override
        {
            const std::lock_guard lock(mutex);
            ++counts.mountIds;
            return open.at(descriptor).second;
        }

        // Tells what the path shows now, while mountIdOf tells what a descriptor was opened on.
        // The two differ after a mount or unmount at the path; 0 means that nothing is there.
        std::uint64_t mountIdAt(const std::string &path) override
        {
            const std::lock_guard lock(mutex);
            ++counts.lookups;
            const auto place = places.find(path);
            return (place == places.end()) ? 0 : place->second;
        }

        bool enter(int descriptor) override
        {
            std::unique_lock lock(mutex);
            ++counts.enters;
            waitIfHeld(lock, "enter");
            // Looked up after the wait, so a held call acts on the state at its release. A late
            // enter can thus overwrite the directory set by a newer one, which the late-call test
            // needs.
            const auto &[path, mount] = open.at(descriptor);
            // A locked mount refuses without touching the directory, so the old one stays current.
            if (locked.count(mount) != 0)
                return false;
            cwd = path;
            return true;
        }

        std::optional<std::string> workingDirectory() override
        {
            const std::lock_guard lock(mutex);
            ++counts.workingDirectories;
            return cwd.empty() ? std::nullopt : std::optional<std::string>(cwd);
        }

        std::optional<FreeSpaceFigures> figures(int descriptor) override
        {
            std::unique_lock lock(mutex);
            ++counts.figures;
            waitIfHeld(lock, "figures");
            // Read after the wait as well. A mount missing from the map gets an empty entry here,
            // which counts as a failed call like one that was emptied on purpose.
            return mounts[open.at(descriptor).second];
        }
    };

    // The mount table of a test: a new text is a change the kernel tells of until it is read.
    struct FakeTable final : MountSource
    {
        // Mutable because changed() is const and still has to lock.
        mutable std::mutex mutex;
        std::optional<std::string> next;
        // Counts only reads that delivered a text; asking in vain leaves it alone.
        int reads = 0;

        // A text not read yet is replaced, so two changes in a row cost one read. Setting the same
        // text again still counts as a change, since nothing is compared.
        void set(std::string text)
        {
            const std::lock_guard lock(mutex);
            next = std::move(text);
        }

        std::optional<std::string> readIfChanged() override
        {
            const std::lock_guard lock(mutex);
            if (next)
                ++reads;
            // Handing the text out clears it, so each change is delivered once.
            return std::exchange(next, std::nullopt);
        }

        // Only looks: the change stays pending until readIfChanged() takes it.
        bool changed() const override
        {
            const std::lock_guard lock(mutex);
            return next.has_value();
        }
    };

    // Lines in the form of /proc/self/mountinfo. The first number is the mount id and the second
    // its parent; the ids have to agree with those the rig gives the fake places.
    const std::string RootLine = "28 1 8:2 / / rw - ext4 /dev/sda2 rw\n";
    const std::string RamLine = "40 28 0:40 / /media/ram rw - tmpfs tmpfs rw\n";
    // The kernel writes a tab in a path as the octal escape \011. The table holds the escape,
    // while the fake places use the real tab, so the path must be decoded before it is opened.
    const std::string TabLine = "41 28 0:41 / /media/tab\\011here rw - tmpfs tmpfs rw\n";
    const std::string StickLine = "42 28 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n";
    const std::string DiscLine = "43 28 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n";

    // A system on the fake calls and table.
    struct Rig
    {
        // With the default gap of zero a changed table may be read on the next tick. Tests that
        // need a change to stay unread pass an hour, and the storm test brings its own clock.
        explicit Rig(std::chrono::milliseconds tableReadGap = std::chrono::milliseconds {0},
                std::function<std::chrono::steady_clock::time_point()> clock = {})
            : calls(std::make_shared<FakeCalls>())
            , table(std::make_shared<FakeTable>())
        {
            // The state is filled in without locking, as no other thread knows the fakes yet. Each
            // place shows the mount that its table line names.
            calls->places = {{"/", 28}, {"/media/ram", 40}, {"/media/tab\there", 41}, {"/media/stick", 42},
                    {"/media/cdrom", 43}};
            for (const std::uint64_t mount : {28, 40, 41, 42, 43})
                calls->mounts[mount] = pages();
            calls->cwd = "/";
            table->set(RootLine + RamLine + TabLine + StickLine + DiscLine);
            LinuxSystemSources sources;
            sources.mounts = table;
            // Only the stick's device matches, so one drive of the five is removable.
            sources.removable = [](const MountEntry &entry) { return entry.source.starts_with("/dev/sdb"); };
            sources.calls = calls;
            sources.kernel = [] {
                return KernelIdentity {"6.1.0-18-amd64", "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)", ""};
            };
            sources.tableReadGap = tableReadGap;
            sources.clock = std::move(clock);
            // The sources are moved into the system, so nothing may be set on them afterwards. The
            // rig keeps its own shares of the calls and the table to steer them while the system
            // runs.
            system = std::make_unique<LinuxSystem>(std::move(sources));
            // The calls are counted from here, after the start.
            calls->taken();
        }

        // A measuring tick of the drive, as the drive list names it.
        Measurement tick(char letter, Unit unit = Unit::MegaBytes)
        {
            // at() throws for a letter that was never listed, so listDrives() or measure() has to
            // come before the first tick.
            return vantrel::measure::measureFreeSpace(unit, entries.at(letter), *system, {});
        }

        // The drive list read, as when it opens.
        void listDrives(char keepListed = 0)
        {
            // Entries are overwritten but never removed. A drive that has left the table keeps its
            // old text here, so a test can go on ticking it after an unmount.
            for (const std::string &entry : system->driveList(keepListed))
                entries[entry.front()] = entry;
        }

        // The drive list read, then a tick.
        Measurement measure(char letter, Unit unit = Unit::MegaBytes)
        {
            // The letter is passed on as the one to keep listed, as for a drive now being
            // measured.
            listDrives(letter);
            // A drive missing from the list gets a bare text such as "d:", so the tick reaches the
            // system and fails there instead of throwing here.
            if (entries.count(letter) == 0)
                entries[letter] = std::string {letter, ':'};
            return tick(letter, unit);
        }

        std::shared_ptr<FakeCalls> calls;
        std::shared_ptr<FakeTable> table;
        std::unique_ptr<LinuxSystem> system;
        std::map<char, std::string> entries;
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
        // The word struct is needed because the function statx has the same name and hides the
        // type.
        struct statx status
        { };
        // The mask is checked as well as the result: a kernel that does not know mount ids
        // succeeds but leaves the bit unset. Both cases give 0.
        if ((::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_MNT_ID, &status) != 0)
                || ((status.stx_mask & STATX_MNT_ID) == 0))
            return 0;
        return status.stx_mnt_id;
    }
}

// Qt Test runs each private slot as a test, apart from init, cleanup and the slots ending in
// _data, which supply the rows for the slot of the same name.
class TestLinuxSystem final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and every row. Tests on the real calls change the directory of the
    // whole process, so the old one is noted here.
    void init()
    {
        m_startDirectory = QDir::currentPath();
    }

    // Leaves the temporary directory a real test entered, so later tests do not start in a
    // directory that has been removed.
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
        // The largest value of the 32-bit fields that receive the cluster counts.
        const quint64 max = 0xFFFFFFFFULL;
        // The product of sectors, bytes and clusters must keep the size: 4096 bytes become 8
        // sectors of 512, and the counts stay as they are.
        QTest::newRow("4 KiB fragments") << 4096ULL << 1000ULL << 2000ULL << true << 8U << 512U << 1000U << 2000U;
        QTest::newRow("512-byte fragments") << 512ULL << 7ULL << 7ULL << true << 1U << 512U << 7U << 7U;
        // 1000 bytes do not divide into sectors of 512, so the whole fragment becomes one sector
        // of 1000 bytes.
        QTest::newRow("fragment not a multiple of 512") << 1000ULL << 3ULL << 9ULL << true << 1U << 1000U << 3U << 9U;
        QTest::newRow("small fragment") << 100ULL << 5ULL << 5ULL << true << 1U << 100U << 5U << 5U;
        QTest::newRow("full drive") << 4096ULL << 0ULL << 10ULL << true << 8U << 512U << 0U << 10U;
        QTest::newRow("largest count that fits")
                << 4096ULL << max << max << true << 8U << 512U << quint32(max) << quint32(max);
        // max + 1 is 2^32 fragments, one more than 32 bits can hold. Doubling the cluster to 16
        // sectors halves the count to 2^31, which is 0x80000000.
        QTest::newRow("16 TiB free: the cluster doubles")
                << 4096ULL << (max + 1) << (max + 1) << true << 16U << 512U << 0x80000000U << 0x80000000U;
        // 2^32 + 1 fragments make 2^31 clusters of two with one fragment left over. It is dropped,
        // so the split never reports more free space than there is.
        QTest::newRow("just over: rounds down to a cluster")
                << 4096ULL << (max + 2) << (max + 2) << true << 16U << 512U << 0x80000000U << 0x80000000U;
        // 2^34 + 3 fragments need three doublings, as 2^34 / 4 is still 2^32. At 64 sectors a
        // cluster holds 8 fragments, the count is 2^31 and the 3 left over are dropped.
        QTest::newRow("64 TiB and a bit") << 4096ULL << ((1ULL << 34) + 3) << ((1ULL << 34) + 3) << true << 64U << 512U
                                          << 0x80000000U << 0x80000000U;
        // Only the free count decides about doubling. A total of 2^40 with 10 free leaves the
        // cluster at 8 sectors, and the total is cut to the largest value.
        QTest::newRow("total capped") << 4096ULL << 10ULL << (1ULL << 40) << true << 8U << 512U << 10U << quint32(max);
        // For the two rows without a split the last four columns are fillers; the test returns
        // before it compares them.
        QTest::newRow("no fragment size") << 0ULL << 10ULL << 10ULL << false << 0U << 0U << 0U << 0U;
        QTest::newRow("fragment beyond 32 bits") << (1ULL << 33) << 10ULL << 10ULL << false << 0U << 0U << 0U << 0U;
    }

    void splitFreeSpace()
    {
        QFETCH(quint64, fragmentSize);
        QFETCH(quint64, freeFragments);
        QFETCH(quint64, totalFragments);
        QFETCH(bool, split);
        // The full name is needed, because the slot of the same name hides the function inside
        // this class.
        const std::optional<DiskFreeSplit> result =
                vantrel::linuxapi::splitFreeSpace(fragmentSize, freeFragments, totalFragments);
        // Whether there is a result is settled first, so the fields below are read only from a
        // split that exists.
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
        // The number after the hyphen belongs to the distribution's package and must not become
        // the build.
        QTest::newRow("Debian") << "6.1.0-18-amd64" << 6U << 1U << 0U;
        QTest::newRow("Ubuntu") << "5.15.0-91-generic" << 5U << 15U << 0U;
        QTest::newRow("three numbers") << "6.18.44-fc-v3296" << 6U << 18U << 44U;
        QTest::newRow("candidate") << "6.8.0-rc1" << 6U << 8U << 0U;
        // Reading stops where no further number follows a dot, and the parts not reached stay 0.
        QTest::newRow("two numbers and a tag") << "6.1-rc1" << 6U << 1U << 0U;
        QTest::newRow("one number") << "6" << 6U << 0U << 0U;
        // The fourth number is ignored and not folded into the build.
        QTest::newRow("four numbers") << "2.6.32.71" << 2U << 6U << 32U;
        // The text has to begin with a number; one further on is not searched for.
        QTest::newRow("no number first") << "linux-6.1" << 0U << 0U << 0U;
        QTest::newRow("empty") << "" << 0U << 0U << 0U;
        // A number beyond 32 bits is held at the largest value instead of wrapping, and the
        // numbers after it are still read.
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

    // What kernels of the distributions say of themselves, as uname -r, uname -v and
    // /proc/version_signature give it.
    void kernelVersion_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<quint32>("major");
        QTest::addColumn<quint32>("minor");
        QTest::addColumn<quint32>("build");
        // The release ends in 0 here, while the version text names 6.1.76, so the build is taken
        // from the number after the word Debian.
        QTest::newRow("Debian 12") << "6.1.0-18-amd64"
                                   << "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"
                                   << "" << 6U << 1U << 76U;
        QTest::newRow("Debian 11") << "5.10.0-28-amd64"
                                   << "#1 SMP Debian 5.10.209-2 (2024-01-31)"
                                   << "" << 5U << 10U << 209U;
        QTest::newRow("Debian backport") << "6.6.13+bpo-amd64"
                                         << "#1 SMP PREEMPT_DYNAMIC Debian 6.6.13-1~bpo12+1 (2024-02-15)"
                                         << "" << 6U << 6U << 13U;
        // The "1:" before the number is the package's epoch. Taken as part of the version it would
        // give 1 as the major number.
        QTest::newRow("Raspberry Pi OS, an epoch") << "6.1.0-rpi7-rpi-v8"
                                                   << "#1 SMP PREEMPT Debian 1:6.1.63-1+rpt1 (2023-11-24)"
                                                   << "" << 6U << 1U << 63U;
        // Here the last number of the signature counts. The first, 5.15.0, only repeats the
        // release and would give build 0.
        QTest::newRow("Ubuntu 22.04") << "5.15.0-91-generic"
                                      << "#101-Ubuntu SMP Tue Nov 14 13:30:08 UTC 2023"
                                      << "Ubuntu 5.15.0-91.101-generic 5.15.131\n"
                                      << 5U << 15U << 131U;
        // The version text breaks off after 64 characters, the room Linux has for it in uname. The
        // build comes from the signature, so the cut does no harm.
        QTest::newRow("Ubuntu, a newer kernel") << "6.5.0-14-generic"
                                                << "#14~22.04.1-Ubuntu SMP PREEMPT_DYNAMIC Mon Nov 20 18:15:30 UTC 2"
                                                << "Ubuntu 6.5.0-14.14~22.04.1-generic 6.5.3\n"
                                                << 6U << 5U << 3U;
        QTest::newRow("Fedora") << "6.6.9-200.fc39.x86_64"
                                << "#1 SMP PREEMPT_DYNAMIC Mon Jan  1 20:05:54 UTC 2024"
                                << "" << 6U << 6U << 9U;
        QTest::newRow("Arch") << "6.7.2-arch1-1"
                              << "#1 SMP PREEMPT_DYNAMIC Wed, 24 Jan 2024 15:51:18 +0000"
                              << "" << 6U << 7U << 2U;
        // With neither a Debian number nor a signature, the release alone decides.
        QTest::newRow("a kernel of one's own") << "7.3.0-fc-v793"
                                               << "#1 SMP PREEMPT_DYNAMIC Tue Jan  1 00:00:00 UTC 1980"
                                               << "" << 7U << 3U << 0U;
        QTest::newRow("Debian, no number after it") << "6.1.0-18-amd64"
                                                    << "#1 SMP Debian (2024-02-01)"
                                                    << "" << 6U << 1U << 0U;
        // The number is used only if its major and minor agree with the release. 5.10 does not
        // match 6.1, so 209 is not taken and the build stays 0.
        QTest::newRow("Debian, another kernel's number") << "6.1.0-18-amd64"
                                                         << "#1 SMP Debian 5.10.209-2"
                                                         << "" << 6U << 1U << 0U;
        // The same rule for the signature: 5.15 does not belong to a 6.1 kernel, so 131 is
        // ignored.
        QTest::newRow("a signature of another kernel") << "6.1.0-18-amd64"
                                                       << "#1 SMP"
                                                       << "Ubuntu 5.15.0-91-generic 5.15.131" << 6U << 1U << 0U;
    }

    void kernelVersion()
    {
        QFETCH(QString, release);
        QFETCH(QString, version);
        QFETCH(QString, signature);
        // Release, version and signature go in by position, in the order of KernelIdentity. The
        // full name is needed here too, since the slot hides the function.
        const KernelVersion result = vantrel::linuxapi::kernelVersion(
                {release.toStdString(), version.toStdString(), signature.toStdString()});
        QTEST(result.major, "major");
        QTEST(result.minor, "minor");
        QTEST(result.build, "build");
    }

    void versionRecord()
    {
        Rig rig;
        OSVERSIONINFO record {};
        // The caller has to fill in the size before the call, as with the Windows function.
        record.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
        QVERIFY(rig.system->GetVersionExA(&record) != 0);
        QCOMPARE(record.dwPlatformId, VER_PLATFORM_WIN32s);
        QCOMPARE(record.dwMajorVersion, 6U);
        QCOMPARE(record.dwMinorVersion, 1U);
        QCOMPARE(record.dwBuildNumber, 76U);
        // Five 32-bit fields and a text of 128 bytes make 148, and the call leaves the size as it
        // was.
        QCOMPARE(record.dwOSVersionInfoSize, 148U);

        // With the size left at 0 the call fails and writes nothing, so the major version stays 0.
        OSVERSIONINFO unsized {};
        QCOMPARE(rig.system->GetVersionExA(&unsized), 0);
        QCOMPARE(unsized.dwMajorVersion, 0U);

        // The running kernel's own release gives the same numbers as its text.
        LinuxSystem running;
        // This system has no fakes and asks the running kernel. Its numbers are not known
        // beforehand, so only the major one is compared with the release text, along with a lower
        // bound.
        QVERIFY(running.GetVersionExA(&record) != 0);
        QCOMPARE(record.dwMajorVersion, parseKernelRelease(runningKernel().release).major);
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
        // A target named on the command line is not enough for a clean boot; it has to be the
        // rescue or the emergency one.
        QTest::newRow("graphical target")
                << normal + " systemd.unit=graphical.target" << false << 4 << 8192ULL << 0 << 0 << 0;
        QTest::newRow("single") << normal + " single" << false << 4 << 8192ULL << 1 << 0 << 0;
        QTest::newRow("runlevel S") << normal + " S" << false << 4 << 8192ULL << 1 << 0 << 0;
        // The text of /proc/cmdline ends with a newline, so the last word has to be recognised
        // with the newline after it.
        QTest::newRow("runlevel 1") << normal + " 1\n" << false << 4 << 8192ULL << 1 << 0 << 0;
        // Words are compared whole: "singleuser" is not "single", just as "debugfs=on" below is
        // not "debug".
        QTest::newRow("word inside another") << normal + " singleuser" << false << 4 << 8192ULL << 0 << 0 << 0;
        QTest::newRow("debug") << normal + " debug" << false << 4 << 8192ULL << 0 << 1 << 0;
        QTest::newRow("debug log option only") << normal + " debugfs=on" << false << 4 << 8192ULL << 0 << 0 << 0;
        // Either sign is enough for the debug metric: the word on the command line or a kernel
        // with lock debugging.
        QTest::newRow("lock debugging kernel") << normal << true << 4 << 8192ULL << 0 << 1 << 0;
        // Slow needs both one CPU and less than 1 GiB. The next two rows each break one half of
        // that, and exactly 1 GiB is already enough memory.
        QTest::newRow("one CPU, 512 MiB") << normal << false << 1 << 512ULL << 0 << 0 << 1;
        QTest::newRow("one CPU, 1 GiB") << normal << false << 1 << 1024ULL << 0 << 0 << 0;
        QTest::newRow("two CPUs, 512 MiB") << normal << false << 2 << 512ULL << 0 << 0 << 0;
        // A memory size of 0 means that it is not known and must not be taken for very little.
        QTest::newRow("one CPU, memory unknown") << normal << false << 1 << 0ULL << 0 << 0 << 0;
        QTest::newRow("rescue, debug and slow") << "emergency debug" << false << 1 << 256ULL << 1 << 1 << 1;
    }

    void metrics()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, lockDebugging);
        QFETCH(int, cpus);
        QFETCH(quint64, memoryMiB);
        // The rows give MiB and the facts hold bytes: 512 becomes 536,870,912.
        const SystemFacts facts {commandLine.toStdString(), lockDebugging, cpus, memoryMiB * 1024 * 1024};
        // QTEST compares only equal types, hence the cast to the int of the column.
        QTEST(static_cast<int>(systemMetric(SM_CLEANBOOT, facts)), "cleanBoot");
        QTEST(static_cast<int>(systemMetric(SM_DEBUG, facts)), "debug");
        QTEST(static_cast<int>(systemMetric(SM_SLOWMACHINE, facts)), "slow");
        // An index other than the three handled ones gives 0, whatever the facts say.
        QCOMPARE(systemMetric(0, facts), 0);
    }

    void factsFromFiles()
    {
        QTemporaryDir dir;
        QFile commandLine(dir.filePath("cmdline"));
        QVERIFY(commandLine.open(QIODevice::WriteOnly));
        commandLine.write("root=/dev/sda2 ro single\n");
        commandLine.close();
        // The file is created but stays empty: its being there is the sign of lock debugging, not
        // its content.
        QFile lockdep(dir.filePath("lockdep"));
        QVERIFY(lockdep.open(QIODevice::WriteOnly));

        SystemFacts facts =
                readSystemFacts({commandLine.fileName().toStdString(), dir.filePath("lockdep").toStdString()});
        // The text arrives unchanged, newline included; taking it apart is left to systemMetric,
        // which finds "single" below.
        QCOMPARE(text(facts.commandLine), QStringLiteral("root=/dev/sda2 ro single\n"));
        QVERIFY(facts.lockDebugging);
        // The CPU count and the memory come from the machine the test runs on, so only lower
        // bounds can be checked.
        QVERIFY(facts.cpuCount >= 1);
        QVERIFY(facts.memoryBytes > 0);
        QCOMPARE(systemMetric(SM_CLEANBOOT, facts), 1);

        // Files that cannot be read are no error. The facts then say nothing special, as on an
        // ordinary boot.
        facts = readSystemFacts({dir.filePath("none").toStdString(), dir.filePath("none").toStdString()});
        QVERIFY(facts.commandLine.empty());
        QVERIFY(!facts.lockDebugging);
    }

    void driveListAndTypes()
    {
        Rig rig;
        // Letters are given from c on, with the root first and the others in the order of the
        // table. The paths are shown with the kernel's escapes.
        QCOMPARE(texts(rig.system->driveList(0)),
                (QStringList {"c: [/]", "d: [/media/ram]", "e: [/media/tab\\011here]", "f: [/media/stick]",
                        "g: [/media/cdrom]"}));
        // The letter may be in either case. The type follows from the table line: tmpfs is a RAM
        // disk, iso9660 a CD-ROM, the stick is removable by the rig's rule, and a letter without a
        // mount has no root.
        QCOMPARE(rig.system->GetDriveTypeA("c:"), DRIVE_FIXED);
        QCOMPARE(rig.system->GetDriveTypeA("D:"), DRIVE_RAMDISK);
        QCOMPARE(rig.system->GetDriveTypeA("f:"), DRIVE_REMOVABLE);
        QCOMPARE(rig.system->GetDriveTypeA("g:"), DRIVE_CDROM);
        QCOMPARE(rig.system->GetDriveTypeA("y:"), DRIVE_NO_ROOT_DIR);
        // List and types come from the table alone. Opening a place here could make the list hang
        // on a dead drive.
        QCOMPARE(rig.calls->taken().opens, 0);
    }

    // A whole measuring tick on the layer: the line names the place as the mount table
    // writes it, and the drive's root is the current directory.
    void measuringTick()
    {
        Rig rig;
        const Measurement measured = rig.measure('e');
        QCOMPARE(measured.outcome, Measurement::Outcome::Line);
        QCOMPARE(text(measured.line), QStringLiteral("Free on RAM Disk /media/tab\\011here = 1. MB"));
        // The line keeps the escape, but the directory entered has the real tab.
        QCOMPARE(text(rig.calls->currentDirectory()), QStringLiteral("/media/tab\there"));
        std::uint32_t sectors = 0;
        std::uint32_t bytes = 0;
        std::uint32_t free = 0;
        std::uint32_t total = 0;
        // A lone backslash means the root of the current drive. 8 * 512 * 256 is 1,048,576 bytes,
        // the same figure as in the line.
        QVERIFY(rig.system->GetDiskFreeSpaceA("\\", &sectors, &bytes, &free, &total) != 0);
        QCOMPARE(sectors, 8U);
        QCOMPARE(bytes, 512U);
        QCOMPARE(free, 256U);
        QCOMPARE(total, 1024U);
        // The entered drive may also be named, in either case. Another drive is refused although
        // it is listed and mounted.
        QVERIFY(rig.system->GetDiskFreeSpaceA("E:\\", &sectors, &bytes, &free, &total) != 0);
        QCOMPARE(rig.system->GetDiskFreeSpaceA("d:\\", &sectors, &bytes, &free, &total), 0);
        // Only the root of a drive can be entered, so any other path fails.
        QCOMPARE(rig.system->changeDirectory("\\elsewhere"), CallStatus::Failed);
    }

    // Once the drive is held and entered, a tick asks its free space and nothing else; a
    // change of the table has the directory's text read again, and a change of drive enters
    // the new one.
    void steadyTickMakesOneCall()
    {
        Rig rig;
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Line);
        FakeCalls::Counts first = rig.calls->taken();
        // The first tick opens the place, checks the mount of the descriptor, enters it, reads the
        // directory's text and asks the figures, each once.
        QCOMPARE(first.opens, 1);
        QCOMPARE(first.mountIds, 1);
        QCOMPARE(first.enters, 1);
        QCOMPARE(first.workingDirectories, 1);
        QCOMPARE(first.figures, 1);

        for (int tick = 0; tick < 3; ++tick)
            QCOMPARE(rig.tick('d').outcome, Measurement::Outcome::Line);
        const FakeCalls::Counts steady = rig.calls->taken();
        QCOMPARE(steady.figures, 3);
        // No count can be negative, so a sum of 0 means that every one of them is 0.
        QCOMPARE(steady.opens + steady.mountIds + steady.enters + steady.workingDirectories + steady.closes, 0);

        // The new mount is somewhere else and leaves this drive as it was. The gap is zero, so the
        // next tick reads the table.
        rig.table->set(
                RootLine + RamLine + TabLine + StickLine + DiscLine + "44 28 0:44 / /media/new rw - tmpfs t rw\n");
        QCOMPARE(rig.tick('d').outcome, Measurement::Outcome::Line);
        const FakeCalls::Counts changed = rig.calls->taken();
        QCOMPARE(changed.workingDirectories, 1);
        QCOMPARE(changed.figures, 1);
        // The descriptor is still on the right mount, so the drive is neither opened nor entered
        // again.
        QCOMPARE(changed.opens + changed.enters, 0);

        QCOMPARE(rig.tick('e').outcome, Measurement::Outcome::Line);
        const FakeCalls::Counts other = rig.calls->taken();
        QCOMPARE(other.opens, 1);
        QCOMPARE(other.enters, 1);
        // The old drive's descriptor is closed on the change, so only one filesystem is kept busy.
        QCOMPARE(other.closes, 1);
        QCOMPARE(text(rig.calls->currentDirectory()), QStringLiteral("/media/tab\there"));
    }

    // The free space alone, with one call, while nothing can have changed what else the last
    // measurement learnt; after any such change, only a whole measurement of the drive again.
    void freeBytesIfUnchanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("answered");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("a change told, not read yet") << "told" << false;
        QTest::newRow("a change read by the drive list") << "listed" << false;
        QTest::newRow("another letter asked") << "letter" << false;
        QTest::newRow("asked from another thread") << "thread" << false;
    }

    void freeBytesIfUnchanged()
    {
        QFETCH(QString, change);
        QFETCH(bool, answered);
        // The hour's gap keeps a told change from being read by itself during the test.
        Rig rig(std::chrono::hours {1});
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Line);
        rig.calls->taken();
        const std::string table = RootLine + RamLine + TabLine + StickLine + DiscLine;
        char letter = 'd';
        // The text is the same as before, but being told of a change is enough: what it holds is
        // not known until it is read.
        if (change == "told")
            rig.table->set(table);
        if (change == "listed")
        {
            // The list takes the new table at once, whatever the gap. Nothing is pending
            // afterwards, so the system has to remember that the table changed after the last
            // measurement.
            rig.table->set(table + "44 28 0:44 / /media/new rw - tmpfs t rw\n");
            rig.system->driveList(0);
        }
        if (change == "letter")
            letter = 'e';
        std::optional<std::uint64_t> bytes;
        // The thread is joined before the answer is looked at, so the shared variable needs no
        // lock.
        if (change == "thread")
            std::thread([&] { bytes = rig.system->freeBytesIfUnchanged(letter); }).join();
        else
            bytes = rig.system->freeBytesIfUnchanged(letter);
        QCOMPARE(bytes.has_value(), answered);
        const FakeCalls::Counts counts = rig.calls->taken();
        // A refusal has to cost nothing: not even the figures are asked, and the sum below shows
        // that nothing else was either.
        QCOMPARE(counts.figures, answered ? 1 : 0);
        QCOMPARE(counts.opens + counts.lookups + counts.mountIds + counts.enters + counts.workingDirectories, 0);
        if (answered)
            QCOMPARE(*bytes, std::uint64_t {256 * 4096});

        // A whole measurement after the table was read vouches for the drive again.
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Line);
        // Holds for every row. The whole measurement lists the drives and measures on this thread,
        // so whatever stood in the way before is settled.
        QVERIFY(rig.system->freeBytesIfUnchanged('d').has_value());
    }

    // A change the kernel told of but the table not read yet: the place is asked by its path
    // which mount it shows, in one call; where that is another than the table's, the table is
    // read at once, and a drive replaced there by what lay below its folder fails.
    void unreadChangeIsCheckedByPath()
    {
        Rig rig(std::chrono::hours {1});
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Line);
        rig.calls->taken();
        // The same text again is a change that altered nothing. The lookup finds mount 40 at the
        // path as before, so the tick goes on without reading the table.
        rig.table->set(RootLine + RamLine + TabLine + StickLine + DiscLine);
        QCOMPARE(rig.tick('d').outcome, Measurement::Outcome::Line);
        const FakeCalls::Counts checked = rig.calls->taken();
        QCOMPARE(checked.lookups, 1);
        QCOMPARE(checked.figures, 1);
        QCOMPARE(checked.opens + checked.mountIds + checked.closes + checked.enters + checked.workingDirectories, 0);

        {
            const std::lock_guard lock(rig.calls->mutex);
            // The path now shows the root filesystem, as after an unmount that leaves the empty
            // folder behind.
            rig.calls->places["/media/ram"] = 28;
        }
        // The table still names mount 40 here, while the path shows 28. Measuring now would give
        // the root's free space under the RAM disk's name, so the tick has to fail.
        rig.table->set(RootLine + RamLine + TabLine + StickLine + DiscLine);
        QCOMPARE(rig.tick('d').outcome, Measurement::Outcome::Failed);
        // One read before the changes and one forced by the mismatch. The first changed text was
        // never read; the second replaced it.
        QCOMPARE(rig.table->reads, 2);
    }

    // Mounts changing elsewhere all the time: the place is checked by its path on every tick,
    // the table read ever less often, down to once in 16 gaps; after a quiet spell a change is
    // read at once, and the gaps start short again.
    void aStormOfChangesIsReadEverLessOften()
    {
        // Time moves only where the test moves it, so 64 seconds of ticks run at once and the
        // moments of reading are exact. The clock refers to this variable, which therefore has to
        // outlive the rig.
        std::chrono::steady_clock::time_point now {std::chrono::hours {1}};
        Rig rig(std::chrono::seconds {1}, [&now] { return now; });
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Line);
        const std::string table = RootLine + RamLine + TabLine + StickLine + DiscLine;
        const int readsBefore = rig.table->reads;
        // A tick every 10 milliseconds, each preceded by a new change if asked for. The end is
        // fixed at the start, so 64 seconds are 6400 ticks.
        const auto tickFor = [&](std::chrono::milliseconds time, bool changing) {
            for (auto end = now + time; now < end; now += std::chrono::milliseconds {10})
            {
                if (changing)
                    rig.table->set(table + "44 28 0:44 / /media/churn rw - tmpfs t rw\n");
                // A failed comparison leaves only the lambda; the test is marked as failed but
                // goes on after the call.
                QCOMPARE(text(rig.tick('d').line), QStringLiteral("Free on RAM Disk /media/ram = 1. MB"));
            }
        };
        rig.calls->taken();
        tickFor(std::chrono::seconds {64}, true);
        // Reads at 1, 3, 7, 15, 31, 47 and 63 seconds: a read a second would be 64.
        QCOMPARE(rig.table->reads - readsBefore, 7);
        const FakeCalls::Counts storm = rig.calls->taken();
        // Every tick that did not read the table.
        QCOMPARE(storm.lookups, 6400 - 7);
        // The checks go by the path alone, so the held descriptor lasts through the whole storm.
        QCOMPARE(storm.opens, 0);

        // The last change of the storm may still be unread, so the number of reads is taken only
        // after the quiet minute.
        tickFor(std::chrono::seconds {60}, false);
        const int quiet = rig.table->reads;
        tickFor(std::chrono::milliseconds {10}, true);
        QCOMPARE(rig.table->reads, quiet + 1);
        // The read at the first tick starts a gap of one second. These 99 ticks end 10
        // milliseconds short of it, and the tick after them is the first that may read again.
        tickFor(std::chrono::milliseconds {990}, true);
        QCOMPARE(rig.table->reads, quiet + 1);
        tickFor(std::chrono::milliseconds {10}, true);
        QCOMPARE(rig.table->reads, quiet + 2);
    }

    // A filesystem mounted over the drive is measured at once, however recently the table was
    // read; lazily unmounted, the held descriptor would go on answering for it, so the one
    // below is measured again at once, with no failure; again and again. With nothing mounted
    // there it fails, and mounted again it is measured at once.
    void overmountComesAndGoes()
    {
        // With the hour's gap, a reading on time alone would never happen in this test. Every
        // change below has to be noticed by the lookup of the path.
        Rig rig(std::chrono::hours {1});
        QCOMPARE(text(rig.measure('d').line), QStringLiteral("Free on RAM Disk /media/ram = 1. MB"));
        const std::string others = RootLine + TabLine + StickLine + DiscLine;
        for (std::uint64_t round = 0; round < 3; ++round)
        {
            // A new id for each round, 50, 51 and 52, as a filesystem mounted again is a different
            // mount.
            const std::uint64_t over = 50 + round;
            {
                const std::lock_guard lock(rig.calls->mutex);
                rig.calls->places["/media/ram"] = over;
                rig.calls->mounts[over] = pages(512);
            }
            // Both lines name the same folder; the later one, whose parent is 40, lies on top and
            // has to be the one measured.
            rig.table->set(others + RamLine + std::to_string(over) + " 40 0:50 / /media/ram rw - tmpfs tmpfs rw\n");
            QCOMPARE(text(rig.tick('d').line), QStringLiteral("Free on RAM Disk /media/ram = 2. MB"));

            {
                const std::lock_guard lock(rig.calls->mutex);
                // The top mount is gone from the path, but its descriptor would still answer with
                // 2 MB. The lookup shows 40 again, and the line has to go back to 1 MB.
                rig.calls->places["/media/ram"] = 40;
            }
            rig.table->set(others + RamLine);
            const Measurement below = rig.tick('d');
            QCOMPARE(below.outcome, Measurement::Outcome::Line);
            QCOMPARE(text(below.line), QStringLiteral("Free on RAM Disk /media/ram = 1. MB"));
            QCOMPARE(text(rig.calls->currentDirectory()), QStringLiteral("/media/ram"));
        }
        // The top one's descriptors are all closed.
        {
            const std::lock_guard lock(rig.calls->mutex);
            // Three rounds opened many descriptors, and just the one for the mount below may be
            // left. One more would keep an unmounted filesystem in use.
            QCOMPARE(rig.calls->open.size(), std::size_t {1});
            rig.calls->places["/media/ram"] = 28;
        }
        rig.table->set(others);
        QCOMPARE(rig.tick('d').outcome, Measurement::Outcome::Failed);

        // Mounted again right after that read, it is measured at once.
        {
            const std::lock_guard lock(rig.calls->mutex);
            rig.calls->places["/media/ram"] = 90;
            rig.calls->mounts[90] = pages(768);
        }
        // The table was read a moment ago for the failure, and the gap is far from over. The path
        // shows mount 90, which the known table lacks, so the new text is read at once.
        rig.table->set(others + "90 28 0:90 / /media/ram rw - tmpfs tmpfs rw\n");
        QCOMPARE(text(rig.tick('d').line), QStringLiteral("Free on RAM Disk /media/ram = 3. MB"));
    }

    // A CD-ROM is entered but never asked its free space.
    void cdRomIsNotMeasured()
    {
        Rig rig;
        QCOMPARE(text(rig.measure('g').line), QStringLiteral("There are no space on CD-ROM"));
        for (int tick = 0; tick < 5; ++tick)
            QCOMPARE(text(rig.tick('g', Unit::KiloBytes).line), QStringLiteral("There are no free space on CD-ROM"));
        // Covers all six ticks, as the counts were last cleared when the rig was built. The disc
        // is still entered, as the directory shows.
        QCOMPARE(rig.calls->taken().figures, 0);
        QCOMPARE(text(rig.calls->currentDirectory()), QStringLiteral("/media/cdrom"));
    }

    // The figure comes from the exact count, whatever the drive's size.
    void largeCounts_data()
    {
        QTest::addColumn<quint64>("fragmentSize");
        QTest::addColumn<quint64>("freeFragments");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("line");
        // 2^34 pages of 4096 bytes are 67,108,864 MB. The 7 more are 28,672 bytes or 0.027 MB,
        // shown as .03; a split rounded to whole clusters would have lost them.
        QTest::newRow("64 TiB and seven pages") << 4096ULL << ((1ULL << 34) + 7) << int(Unit::MegaBytes)
                                                << "Free on RAM Disk /media/ram = 67,108,864.03 MB";
        QTest::newRow("largest count") << 1ULL << ~0ULL << int(Unit::Bytes)
                                       << "Free on RAM Disk /media/ram = 18,446,744,073,709,551,615  B";
        // 4096 * 2^63 is 2^75 bytes, which 64 bits cannot hold. The measurement has to fail rather
        // than show a wrapped number; the empty line stands for that.
        QTest::newRow("beyond 64 bits") << 4096ULL << (1ULL << 63) << int(Unit::Bytes) << "";
    }

    void largeCounts()
    {
        QFETCH(quint64, fragmentSize);
        QFETCH(quint64, freeFragments);
        QFETCH(int, unit);
        QFETCH(QString, line);
        Rig rig;
        // Mount 40 is the one shown at /media/ram, drive d. It is replaced before the first
        // measurement, and the free count serves as the total too.
        rig.calls->mounts[40] = FreeSpaceFigures {fragmentSize, freeFragments, freeFragments};
        const Measurement measured = rig.measure('d', static_cast<Unit>(unit));
        QCOMPARE(measured.outcome, line.isEmpty() ? Measurement::Outcome::Failed : Measurement::Outcome::Line);
        QCOMPARE(text(measured.line), line);
    }

    void visitOutcomes_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<CallStatus>("change");
        // The first three troubles already stop the change of drive. In the last the drive is
        // entered and only its figures fail, so the change succeeds and the measurement does not.
        QTest::newRow("folder gone") << "gone" << CallStatus::Failed;
        QTest::newRow("folder left behind, another filesystem there") << "other" << CallStatus::Failed;
        QTest::newRow("no search permission") << "locked" << CallStatus::Failed;
        QTest::newRow("statvfs fails") << "figures" << CallStatus::Ok;
    }

    void visitOutcomes()
    {
        QFETCH(QString, trouble);
        Rig rig;
        {
            // The trouble is made after the table was set up, so the table still lists the drive
            // and only the calls can discover it.
            const std::lock_guard lock(rig.calls->mutex);
            if (trouble == "gone")
                rig.calls->places.erase("/media/ram");
            if (trouble == "other")
                rig.calls->places["/media/ram"] = 28;
            if (trouble == "locked")
                rig.calls->locked.insert(40);
            if (trouble == "figures")
                rig.calls->mounts[40].reset();
        }
        // The change of directory has to report the same as the change of drive before it, and not
        // succeed on the drive that was current earlier.
        QTEST(rig.system->changeDrive('d'), "change");
        QTEST(rig.system->changeDirectory("\\"), "change");
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Failed);
        // A drive that could not be entered leaves the old directory in place, so a failed
        // measurement does not move the process.
        QCOMPARE(text(rig.calls->currentDirectory()), QString((trouble == "figures") ? "/media/ram" : "/"));
    }

    void unmountedDrive()
    {
        Rig rig;
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Line);

        rig.table->set(RootLine + TabLine + StickLine);
        // The tick uses the drive text remembered by the rig, as a display would that has not
        // listed the drives again.
        QCOMPARE(rig.tick('d').outcome, Measurement::Outcome::Failed);
        QCOMPARE(rig.system->GetDriveTypeA("d:"), DRIVE_NO_ROOT_DIR);
        // The letter passed in stays in the list with its old text even though the mount is gone.
        // The disc is not kept and disappears.
        QCOMPARE(texts(rig.system->driveList('d')),
                (QStringList {"c: [/]", "d: [/media/ram]", "e: [/media/tab\\011here]", "f: [/media/stick]"}));
        // Without it d is dropped, but e and f keep their letters; they do not move up into the
        // gap.
        QCOMPARE(texts(rig.system->driveList(0)),
                (QStringList {"c: [/]", "e: [/media/tab\\011here]", "f: [/media/stick]"}));
        // The descriptor went with the drive, so the unmounted filesystem is not held.
        QCOMPARE(rig.calls->taken().closes, 1);

        {
            const std::lock_guard lock(rig.calls->mutex);
            // Another filesystem is mounted at the same folder, with an id and a size of its own.
            rig.calls->places["/media/ram"] = 90;
            rig.calls->mounts[90] = pages(512);
        }
        rig.table->set(RootLine + TabLine + StickLine + "90 28 0:90 / /media/ram rw - tmpfs tmpfs rw\n");
        // The folder gets its old letter back, so the text remembered for d fits again and the new
        // mount's 2 MB are shown.
        QCOMPARE(text(rig.tick('d').line), QStringLiteral("Free on RAM Disk /media/ram = 2. MB"));
    }

    // A drive call that hangs holds up its own thread only: the drive list, the drive types
    // and the measurement of another drive go on meanwhile.
    void hungCallHoldsUpNoOtherThread()
    {
        Rig rig;
        QCOMPARE(rig.measure('d').outcome, Measurement::Outcome::Line);
        rig.calls->hold("figures");
        std::thread hung([&rig] { rig.tick('d'); });
        // Only once the other thread is inside the call do the checks below prove anything; before
        // that they might simply have been faster.
        QVERIFY(rig.calls->waitForWaiting(1));

        // Both would block here if the system kept a lock during the drive call.
        QCOMPARE(rig.system->driveList(0).size(), std::size_t {5});
        QCOMPARE(rig.system->GetDriveTypeA("e:"), DRIVE_RAMDISK);
        // The call is released before the join, which would otherwise wait for ever.
        rig.calls->release("figures");
        hung.join();
        QCOMPARE(rig.tick('e').outcome, Measurement::Outcome::Line);
    }

    // A call given up as stuck that returns after a later measurement of another drive leaves
    // that drive current: its late enter is undone before the next measurement completes.
    void lateEnterIsUndone()
    {
        Rig rig;
        // The list is read before the threads start, as they share the rig's map of entries and
        // then only look things up in it.
        rig.listDrives();
        rig.calls->hold("enter");
        Measurement late;
        std::thread givenUp([&rig, &late] { late = rig.tick('d'); });
        QVERIFY(rig.calls->waitForWaiting(1));

        // The fresh measuring thread: while the stuck enter is under way, it enters itself.
        std::thread fresh([&rig] { rig.tick('e'); });
        // Both ticks are now held inside their enter call, so the fresh one did not wait for the
        // stuck one.
        QVERIFY(rig.calls->waitForWaiting(2));
        // Both go on in either order, so the late one may be the last to set the directory. That
        // is the case the next tick has to put right.
        rig.calls->release("enter");
        fresh.join();
        givenUp.join();
        // The late tick has been overtaken by a newer one, so it has to fail even though its own
        // enter went through.
        QCOMPARE(late.outcome, Measurement::Outcome::Failed);

        const Measurement next = rig.tick('e');
        QCOMPARE(text(next.line), QStringLiteral("Free on RAM Disk /media/tab\\011here = 1. MB"));
        // Whichever enter came last, the directory is that of drive e once this tick is done.
        QCOMPARE(text(rig.calls->currentDirectory()), QStringLiteral("/media/tab\there"));
    }

    void realCalls()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The temporary directory may be reached through a symbolic link, while the system reports
        // the current directory with links resolved. The comparison needs the resolved path.
        const QString place = QDir(dir.path()).canonicalPath();
        SystemDriveCalls calls;
        const int descriptor = calls.openPlace(place.toStdString());
        QVERIFY(descriptor >= 0);
        QCOMPARE(calls.mountIdOf(descriptor), mountIdOf(place));
        QVERIFY(calls.enter(descriptor));
        QCOMPARE(QDir::currentPath(), place);
        QCOMPARE(text(calls.workingDirectory().value_or("")), place);
        struct statvfs status
        { };
        QCOMPARE(::statvfs(QFile::encodeName(place).constData(), &status), 0);
        const std::optional<FreeSpaceFigures> figures = calls.figures(descriptor);
        QVERIFY(figures.has_value());
        // The size and the total are compared, but not the free count, which other programs can
        // change between the two calls.
        QCOMPARE(figures->fragmentSize, std::uint64_t {status.f_frsize});
        QCOMPARE(figures->totalFragments, std::uint64_t {status.f_blocks});
        calls.closePlace(descriptor);
        QCOMPARE(calls.openPlace(dir.filePath("none").toStdString()), -1);
    }

    void realTick()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string place = QDir(dir.path()).canonicalPath().toStdString();
        auto table = std::make_shared<FakeTable>();
        // Only the table is a fake here; no calls are set, so the system uses its own. The line
        // carries the real mount id of the directory, since the check of the opened place would
        // fail with an invented one.
        table->set(
                RootLine + std::to_string(mountIdOf(dir.path())) + " 28 8:9 / " + place + " rw - ext4 /dev/sda9 rw\n");
        LinuxSystemSources sources;
        sources.mounts = table;
        sources.removable = [](const MountEntry &) { return false; };
        LinuxSystem system(std::move(sources));

        // The entry is written by hand: the root is c, so the second mount is d.
        const Measurement measured = vantrel::measure::measureFreeSpace(Unit::Bytes, "d: [" + place + "]", system, {});
        QCOMPARE(measured.outcome, Measurement::Outcome::Line);
        // How much is free on the machine is unknown, so only the start and the end of the line
        // are checked.
        QVERIFY2(measured.line.starts_with("Free on Fixed " + place + " = "), measured.line.c_str());
        QVERIFY(measured.line.ends_with("  B"));
        QCOMPARE(QDir::currentPath().toStdString(), place);
    }

    void noSearchPermission()
    {
        // Root may enter a directory whatever its permission bits say, so the refusal tested here
        // would not happen.
        if (::geteuid() == 0)
            QSKIP("permissions do not hold for root");
        QTemporaryDir dir;
        const QString locked = dir.filePath("locked");
        QVERIFY(QDir().mkdir(locked));
        // Without the owner's execute bit the directory cannot be entered, though its path can
        // still be opened. The failure therefore has to show up at enter and not before.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        SystemDriveCalls calls;
        const int descriptor = calls.openPlace(locked.toStdString());
        QVERIFY(descriptor >= 0);
        QVERIFY(!calls.enter(descriptor));
        calls.closePlace(descriptor);
        // The bit is given back so that the temporary directory can be cleared away at the end.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void startDrive()
    {
        Rig rig;
        QCOMPARE(rig.system->currentDrive(), 'c');
        QCOMPARE(text(rig.system->currentDirectory().value_or("")), QStringLiteral("/"));
        {
            const std::lock_guard lock(rig.calls->mutex);
            // This path lies below the root as well as below the stick, and the deeper mount has
            // to win. The directory is asked anew, so the answer moves from c to f with no
            // measurement in between.
            rig.calls->cwd = "/media/stick/photos";
        }
        QCOMPARE(rig.system->currentDrive(), 'f');
    }

private:
    // Set before each test and restored after it.
    QString m_startDirectory;
};

// Runs the tests with a core application only, so no display is needed. The moc file included
// after it is required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestLinuxSystem)
#include "tst_linux_system.moc"
