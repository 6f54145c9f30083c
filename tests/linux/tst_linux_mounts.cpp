// Real mounts in a private mount namespace: the process enters it before any thread exists
// (a user namespace as well where it does not run as root), so the machine's own mounts are
// never touched.
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "linux/drive_calls.h"
#include "linux/mount_table.h"
#include "linux/system_linux.h"
#include "measure/free_space.h"
#include "winapi/records.h"

using namespace vantrel::linuxapi;
using namespace vantrel::winapi;
using vantrel::measure::Measurement;
using vantrel::measure::Unit;

// Lets a unit be a column of a test table; QFETCH and addColumn need the type to be known to Qt.
Q_DECLARE_METATYPE(vantrel::measure::Unit)

namespace
{
    // The text goes out in one write and anything shorter counts as failure: the kernel takes a
    // user namespace's id map in a single write. The file must already exist.
    bool writeFile(const char *path, const std::string &text)
    {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return written;
    }

    // Empty on success, else why the namespace could not be made.
    QString enterPrivateMounts()
    {
        // Read before unshare: inside a new user namespace that is not mapped yet, these calls no
        // longer give the real ids.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (uid == 0)
        {
            if (::unshare(CLONE_NEWNS) != 0)
                return QStringLiteral("no mount namespace: %1").arg(qt_error_string(errno));
        }
        else
        {
            // The user namespace comes with the mount namespace because it gives an ordinary user
            // the right to mount inside it.
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return QStringLiteral("no user namespace: %1").arg(qt_error_string(errno));
            // The order matters: the kernel refuses an unprivileged gid_map until setgroups is
            // denied. A map such as "0 1000 1" makes user 1000 appear as root inside, for that one
            // id.
            if (!writeFile("/proc/self/setgroups", "deny")
                    || !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
                    || !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                return QStringLiteral("user namespace not mapped");
        }
        // A copied mount tree can still share its changes with the one it came from. Marking
        // everything below the root private stops the test's mounts from spreading out.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mounts not private: %1").arg(qt_error_string(errno));
        return {};
    }

    // Filled by main before any test runs; a text here makes initTestCase skip the whole class
    // with that reason.
    QString g_noNamespace;

    // An upper limit for waiting on the kernel. The waits end as soon as the expected value
    // appears.
    constexpr int GenerousMs = 10000;

    QString text(const std::string &value)
    {
        return QString::fromStdString(value);
    }

    // The bytes that system calls expect for a path, in contrast to text(), which is for comparing
    // and showing.
    std::string encoded(const QString &path)
    {
        return QFile::encodeName(path).toStdString();
    }
}

// Each test mounts small RAM disks below one temporary folder, lets a LinuxSystem list and measure
// them, and compares the text shown. Mounts are noted in m_mounted as they are made, and cleanup
// takes them away again, so a test that unmounts one itself must also remove it from that list.
class TestLinuxMounts final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!g_noNamespace.isEmpty())
            QSKIP(qPrintable(g_noNamespace));
        QVERIFY(m_base.isValid());
    }

    void cleanup()
    {
        // Measuring makes the drive the current directory, so the process steps out of it first.
        QVERIFY(QDir::setCurrent("/"));
        // The latest mount goes first, since it may lie inside or on top of an earlier one.
        // Detaching works even while something still holds the mount.
        for (auto it = m_mounted.rbegin(); it != m_mounted.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
        m_mounted.clear();
    }

    void mountIsListedAndMeasured()
    {
        // Made before the mount, so the entry can only come from a change noticed later.
        LinuxSystem system;
        const std::string place = mountRamDisk("ram disk", "size=1m");
        const std::string entry = entryOf(system, place);
        QVERIFY2(!entry.empty(), "the new mount is listed without being asked to read again");
        // The first two characters of an entry are the drive, such as "d:".
        QCOMPARE(system.GetDriveTypeA(entry.substr(0, 2).c_str()), DRIVE_RAMDISK);

        const Measurement measured = vantrel::measure::measureFreeSpace(Unit::MegaBytes, entry, system, {});
        QCOMPARE(measured.outcome, Measurement::Outcome::Line);
        // An empty disk of 1 MiB is wholly free. The decimal point stays although no decimals
        // follow.
        QCOMPARE(text(measured.line), text("Free on RAM Disk " + place + " = 1. MB"));
        // Measuring has moved the whole process to the drive's root, and the system's current
        // drive agrees with it.
        QCOMPARE(encoded(QDir::currentPath()), place);
        QCOMPARE(system.currentDrive(), entry.front());
    }

    void mountTableChangeIsSignalled()
    {
        MountInfoFile table;
        // The first read always yields the text; after that a read yields nothing until the kernel
        // reports a change.
        QVERIFY(table.readIfChanged().has_value());
        QVERIFY(!table.readIfChanged().has_value());
        const std::string place = mountRamDisk("signalled", "size=64k");
        const std::optional<std::string> changed = table.readIfChanged();
        QVERIFY(changed.has_value());
        QVERIFY(changed->find(place) != std::string::npos);
        // Reading has used up the change, so one mount is reported once.
        QVERIFY(!table.readIfChanged().has_value());
    }

    void unmountedWhileWatched_data()
    {
        QTest::addColumn<bool>("lazily");
        QTest::newRow("lazily, while it is the current directory") << true;
        QTest::newRow("its folder left behind, after another drive was measured") << false;
    }

    // Follows one letter through a drive's life: measured, unmounted while watched, failing,
    // hidden from the list, and back under the same letter when something is mounted there again.
    void unmountedWhileWatched()
    {
        QFETCH(bool, lazily);
        LinuxSystem system;
        const std::string place = mountRamDisk("stick", "size=1m");
        const std::string entry = entryOf(system, place);
        const char letter = entry.front();
        const std::uint64_t mountId = mountIdAt(place);
        // mountIdAt gives 0 when nothing is mounted at the place, which would make the later
        // comparison of ids meaningless.
        QVERIFY(mountId != 0);
        QCOMPARE(measure(system, entry), Measurement::Outcome::Line);

        // The watched drive is the current directory and held open: only a lazy unmount
        // takes it away. Once another drive is measured, nothing holds it.
        if (!lazily)
            QCOMPARE(measure(system, "c: [/]"), Measurement::Outcome::Line);
        // Without the lazy flag the kernel refuses to unmount a busy filesystem, so success here
        // also shows that the directory and the descriptor were let go.
        QCOMPARE(::umount2(place.c_str(), lazily ? MNT_DETACH : 0), 0);
        // Already unmounted, so cleanup must not try it again. The folder itself remains.
        m_mounted.pop_back();
        QVERIFY(QFile::exists(QString::fromStdString(place)));

        // The kernel tells of the change; from then on every tick fails.
        QTRY_COMPARE_WITH_TIMEOUT(measure(system, entry), Measurement::Outcome::Failed, GenerousMs);
        QCOMPARE(measure(system, entry), Measurement::Outcome::Failed);
        // The drive list reads the table: the drive is gone from it, unless it is the chosen one.
        QCOMPARE(entryOf(system, place, 0), std::string {});
        // Passing the letter keeps a missing drive in the list, as for a drive that is still
        // selected; without it the same call leaves the drive out.
        QCOMPARE(entryOf(system, place, letter), entry);
        QCOMPARE(system.GetDriveTypeA(entry.substr(0, 2).c_str()), DRIVE_NO_ROOT_DIR);
        // Where the mount table is not read in time, the place itself shows the parent filesystem.
        SystemDriveCalls calls;
        const int descriptor = calls.openPlace(place);
        QVERIFY(descriptor >= 0);
        // The path still opens, but on the parent filesystem. The differing mount id is what tells
        // the folder left behind from the drive.
        QVERIFY(calls.mountIdOf(descriptor) != mountId);
        calls.closePlace(descriptor);

        // Twice the old size, so that the line cannot be mistaken for a figure of the first disk.
        mountRamDisk("stick", "size=2m");
        QTRY_COMPARE_WITH_TIMEOUT(text(vantrel::measure::measureFreeSpace(Unit::MegaBytes, entry, system, {}).line),
                text("Free on RAM Disk " + place + " = 2. MB"), GenerousMs);
        // The letter stayed with the place although the mount is a new one.
        QCOMPARE(entryOf(system, place, 0), entry);
    }

    void oddNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("spaces") << "my  disk"
                                << "my  disk";
        QTest::newRow("brackets") << "[x] ]"
                                  << "[x] ]";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Über Straße") << QString::fromUtf8("Über Straße");
        QTest::newRow("markup") << "<b>x</b>"
                                << "<b>x</b>";
        QTest::newRow("backslash") << "a\\b"
                                   << "a\\b";
        // A tab is shown as the octal escape for 9 and a newline below as that for 10, so control
        // characters never reach the screen. The backslash above is shown as itself.
        QTest::newRow("tab") << "a\tb"
                             << "a\\011b";
        QTest::newRow("newline") << "a\nb"
                                 << "a\\012b";
        QTest::newRow("4000 characters") << longName(4000) << longName(4000);
    }

    void oddNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        LinuxSystem system;
        const std::string place = mountRamDisk(name, "size=1m");
        // The list and the line use the shown form, while the directory checked at the end is the
        // real name.
        const std::string shownPlace = encoded(m_base.path() + '/' + shown);
        if (name.size() >= 4000)
            QCOMPARE(place.size(), std::size_t {4000});
        const std::string entry = entryOf(system, shownPlace);
        QVERIFY(!entry.empty());
        QCOMPARE(text(entry.substr(2)), text(" [" + shownPlace + "]"));
        const Measurement measured = vantrel::measure::measureFreeSpace(Unit::MegaBytes, entry, system, {});
        QCOMPARE(text(measured.line), text("Free on RAM Disk " + shownPlace + " = 1. MB"));
        QCOMPARE(encoded(QDir::currentPath()), place);
    }

    // Beyond 16 TiB free, GetDiskFreeSpaceA's 32-bit clusters no longer hold every byte; the
    // line is written from the exact count.
    void largeDrive_data()
    {
        QTest::addColumn<Unit>("unit");
        QTest::addColumn<QString>("figure");
        // Seven pages of 4096 bytes are the part that matters: 28,672 bytes, 28 KB, or 0.027 MB
        // rounded to .03. Clusters of 32 KiB, the size that fits here, would lose them.
        QTest::newRow("bytes") << Unit::Bytes << "70,368,744,206,336  B";
        QTest::newRow("kilobytes") << Unit::KiloBytes << "68,719,476,764  KB";
        QTest::newRow("megabytes") << Unit::MegaBytes << "67,108,864.03 MB";
    }

    void largeDrive()
    {
        QFETCH(Unit, unit);
        QFETCH(QString, figure);
        LinuxSystem system;
        // 64 TiB and seven pages, all free.
        const std::string place = mountRamDisk("large", "size=70368744206336");
        const Measurement measured = vantrel::measure::measureFreeSpace(unit, entryOf(system, place), system, {});
        QCOMPARE(text(measured.line), text("Free on RAM Disk " + place + " = ") + figure);
    }

    void moreMountsThanLetters()
    {
        LinuxSystem system;
        // Thirty mounts and the root compete for the 24 letters from c: to z:.
        for (int i = 0; i < 30; ++i)
            mountRamDisk(QStringLiteral("many/%1").arg(i), "size=64k");
        const std::vector<std::string> entries = system.driveList(0);
        QCOMPARE(entries.size(), std::size_t {24});
        QCOMPARE(entries.front().substr(0, 2), std::string("c:"));
        QCOMPARE(entries.back().substr(0, 2), std::string("z:"));
        // The last letter is a working drive like the others, not just an entry in the list.
        QCOMPARE(vantrel::measure::measureFreeSpace(Unit::Bytes, entries.back(), system, {}).outcome,
                Measurement::Outcome::Line);
    }

    // Started inside a mount past z:, the program measures that mount, never another drive;
    // letters freed later go to the mounts that had none.
    void startedInAMountPastTheLetters()
    {
        std::vector<std::string> places;
        for (int i = 0; i < 30; ++i)
            places.push_back(mountRamDisk(QStringLiteral("many/%1").arg(i), "size=64k"));
        // Done before the system is made, because the drive it starts on comes from the current
        // directory.
        QVERIFY(QDir::setCurrent(QString::fromStdString(places.back())));
        LinuxSystem system;
        const char letter = system.currentDrive();
        const std::string entry = entryOf(system, places.back());
        QCOMPARE(entry.front(), letter);
        const Measurement measured = vantrel::measure::measureFreeSpace(Unit::KiloBytes, entry, system, {});
        QCOMPARE(text(measured.line), text("Free on RAM Disk " + places.back() + " = 64  KB"));
        // The root and the last mount take two of the 24 letters. The other 22 reach at most
        // places[21], so places[22] is left without one.
        QCOMPARE(entryOf(system, places[22]), std::string {});

        for (int i = 0; i < 5; ++i)
        {
            QCOMPARE(::umount2(places[static_cast<std::size_t>(i)].c_str(), 0), 0);
            // Taken off the list as well, so that cleanup does not unmount these places a second
            // time.
            std::erase(m_mounted, places[static_cast<std::size_t>(i)]);
        }
        // The five freed letters are filled again at once by mounts that had been waiting.
        QCOMPARE(system.driveList(letter).size(), std::size_t {24});
        QVERIFY(!entryOf(system, places[22]).empty());
        // The drive in use keeps its letter while others move in around it.
        QCOMPARE(entryOf(system, places.back()), entry);
    }

    // Another mount of the watched filesystem at a shorter place, made before or after the
    // start, changes neither the drive nor its line.
    void otherMountOfTheWatchedFilesystem_data()
    {
        QTest::addColumn<bool>("beforeStart");
        QTest::newRow("bound before the start") << true;
        QTest::newRow("bound after the start") << false;
    }

    void otherMountOfTheWatchedFilesystem()
    {
        QFETCH(bool, beforeStart);
        const std::string place = mountRamDisk("watched/at/a/long/place", "size=1m");
        const std::string shorter = encoded(m_base.path() + "/w");
        QVERIFY(QDir().mkpath(QString::fromStdString(shorter)));
        // A failed check in here leaves only the lambda: it is recorded as a failure, but the test
        // goes on.
        const auto bind = [&] {
            // A bind mount shows the same filesystem at a second path, so the two places differ in
            // mount but not in contents.
            QCOMPARE(::mount(place.c_str(), shorter.c_str(), nullptr, MS_BIND, nullptr), 0);
            m_mounted.push_back(shorter);
        };
        if (beforeStart)
            bind();
        QVERIFY(QDir::setCurrent(QString::fromStdString(place)));
        LinuxSystem system;
        const std::string entry = entryOf(system, place);
        QVERIFY(!entry.empty());
        QCOMPARE(system.currentDrive(), entry.front());
        const QString line = text("Free on RAM Disk " + place + " = 1. MB");
        QCOMPARE(text(vantrel::measure::measureFreeSpace(Unit::MegaBytes, entry, system, {}).line), line);
        if (!beforeStart)
            bind();

        // Twenty ticks over at least 200 ms leave time for the kernel's report of the new mount to
        // arrive between them.
        for (int tick = 0; tick < 20; ++tick)
        {
            const Measurement measured = vantrel::measure::measureFreeSpace(Unit::MegaBytes, entry, system, {});
            QCOMPARE(measured.outcome, Measurement::Outcome::Line);
            QCOMPARE(text(measured.line), line);
            QTest::qWait(10);
        }
        QCOMPARE(entryOf(system, place), entry);
        // A filesystem already listed at one place gets no second letter for the other.
        QCOMPARE(entryOf(system, shorter), std::string {});
    }

private:
    static Measurement::Outcome measure(LinuxSystem &system, const std::string &entry)
    {
        return vantrel::measure::measureFreeSpace(Unit::KiloBytes, entry, system, {}).outcome;
    }

    // Mounts a tmpfs at the name below the test's folder; its path for the system calls.
    std::string mountRamDisk(const QString &name, const char *options)
    {
        const QString path = m_base.path() + '/' + name;
        // Without the folder or the mount no result would mean anything, so the process ends here
        // instead of returning an empty path.
        if (!QDir().mkpath(path))
            qFatal("cannot make %s", qPrintable(path));
        const std::string place = encoded(path);
        if (::mount("vantrel-test", place.c_str(), "tmpfs", 0, options) != 0)
            qFatal("cannot mount %s: %s", place.c_str(), qPrintable(qt_error_string(errno)));
        m_mounted.push_back(place);
        return place;
    }

    static std::uint64_t mountIdAt(const std::string &place)
    {
        std::uint64_t id = 0;
        // A new reader each time, because its first read always returns the table.
        for (const MountEntry &entry : parseMountInfo(MountInfoFile().readIfChanged().value_or("")))
        {
            if (entry.mountPoint == place)
                id = entry.mountId;
        }
        return id;
    }

    // The drive list entry of the place, listed as the selected drive keeps it.
    static std::string entryOf(LinuxSystem &system, const std::string &shownPlace, char keepListed = 0)
    {
        for (const std::string &entry : system.driveList(keepListed))
        {
            // Compared without the letter, so a test need not know which one the place was given.
            // No match gives an empty string.
            if (entry.substr(2) == " [" + shownPlace + "]")
                return entry;
        }
        return {};
    }

    // A folder name of folders of at most 200 characters that makes the whole path
    // exactly `length` long.
    QString longName(int length) const
    {
        // One character is set aside for the slash between the base folder and the name.
        const int wanted = length - static_cast<int>(m_base.path().size()) - 1;
        QString name;
        while (name.size() < wanted)
        {
            if (!name.isEmpty())
                name += '/';
            // Parts of 200 characters stay below the usual limit of 255 for a single name, while
            // the whole path grows far beyond it.
            name += QString(std::min<qsizetype>(200, wanted - name.size()), QLatin1Char('n'));
        }
        // When the last free character went to a slash, no name would follow it. With 201 wanted,
        // 200 letters and a slash become 201 letters.
        if (name.endsWith('/'))
            name.back() = QLatin1Char('n');
        return name;
    }

    QTemporaryDir m_base;
    // Paths mounted and not yet unmounted, in the order they were made.
    std::vector<std::string> m_mounted;
};

int main(int argc, char **argv)
{
    // Must stay ahead of the application object: the kernel refuses a new user namespace to a
    // process that has more than one thread, and Qt may start some.
    g_noNamespace = enterPrivateMounts();
    QCoreApplication application(argc, argv);
    TestLinuxMounts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linux_mounts.moc"
