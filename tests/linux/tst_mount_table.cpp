/*
 * Checks the mount side of drive letters: mountinfo text is parsed into entries, a DriveLetters
 * object turns these into lettered drives, and the results are compared as short strings such as
 * "d: [/home]=3". Tables come from fixture files or are built line by line, so most tests do not
 * depend on what the machine has mounted. Letters depend on earlier updates, so tests about
 * keeping or reusing them feed one object several tables in a fixed order. Two tests go outside
 * the tables: one builds a small sysfs tree in a temporary directory, the other reads the live
 * mount table.
 */
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "linux/block_device.h"
#include "linux/drive_letters.h"
#include "linux/mount_table.h"
#include "winapi/records.h"

using namespace vantrel::linuxapi;
using namespace vantrel::winapi;

namespace
{
    // Gives the raw bytes of a fixture, so escapes such as \040 reach the parser undecoded.
    std::string fixture(const QString &name)
    {
        // VANTREL_FIXTURES has to be a string literal: it is joined with "/" at compile time
        // inside QStringLiteral.
        QFile file(QStringLiteral(VANTREL_FIXTURES "/") + name);
        // qFatal ends the whole run, so a missing fixture cannot pass for an empty mount table.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", qPrintable(name));
        return file.readAll().toStdString();
    }

    QString text(const std::string &value)
    {
        return QString::fromStdString(value);
    }

    // Block devices on sdb are the hot-pluggable ones of the fixtures.
    bool onStick(const MountEntry &entry)
    {
        // Stands in for a real device query, which keeps the expected type 2 independent of the
        // hardware the test runs on.
        return entry.source.starts_with("/dev/sdb");
    }

    // "d: [/home]=3": each listed entry with its drive-type code.
    QStringList listing(const DriveLetters &letters, char selected = 0)
    {
        // An entry starts with its drive letter, so front() is enough to look the drive up again.
        // The pointer is used unchecked: each letter that entries() lists must have a drive. A
        // selected letter adds that drive to the list even when it is unmounted.
        QStringList shown;
        for (const std::string &entry : letters.entries(selected))
            shown << text(entry) + '=' + QString::number(letters.drive(entry.front())->type);
        return shown;
    }

    QStringList texts(const std::vector<std::string> &values)
    {
        QStringList list;
        for (const std::string &value : values)
            list << text(value);
        return list;
    }

    // The id serves both as mount ID and as device minor, so different ids make different
    // filesystems. tmpfsLine(40, "/media/a") gives "40 28 0:40 / /media/a rw - tmpfs tmpfs rw".
    // The place goes in unescaped and must hold no space; 28 is the mount ID of RootLine.
    std::string tmpfsLine(int id, const std::string &place)
    {
        return std::to_string(id) + " 28 0:" + std::to_string(id) + " / " + place + " rw - tmpfs tmpfs rw\n";
    }

    // Ends with a newline so that further lines can be appended directly. It yields "c: [/]=3",
    // which leaves d: as the first letter for whatever follows.
    const std::string RootLine = "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n";
}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. The class has no data members; each test builds its own DriveLetters, so
// no letters carry over from one test or row to the next.
class TestMountTable final : public QObject
{
    Q_OBJECT

private slots:
    // Backslashes are doubled for C++: "\\040" is the four characters \040, octal for 32, a space.
    // Anything that is not a backslash with three octal digits for a byte from 1 to 255 must come
    // through unchanged.
    void decodeMountField_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("decoded");
        QTest::newRow("plain") << QByteArray("/home") << QByteArray("/home");
        QTest::newRow("space") << QByteArray("/mnt/my\\040disk") << QByteArray("/mnt/my disk");
        QTest::newRow("tab") << QByteArray("a\\011b") << QByteArray("a\tb");
        QTest::newRow("newline") << QByteArray("a\\012b") << QByteArray("a\nb");
        QTest::newRow("backslash") << QByteArray("a\\134b") << QByteArray("a\\b");
        // Guards against decoding twice: \134 becomes a backslash, and the digits 040 after it
        // stay text instead of joining it to form a space.
        QTest::newRow("escaped backslash before digits") << QByteArray("\\134040") << QByteArray("\\040");
        QTest::newRow("not octal") << QByteArray("a\\9bc") << QByteArray("a\\9bc");
        QTest::newRow("too short at the end") << QByteArray("a\\04") << QByteArray("a\\04");
        // A NUL is left in its escaped form, so a decoded path never contains a byte that would
        // end it early in a C call.
        QTest::newRow("nul byte") << QByteArray("a\\000") << QByteArray("a\\000");
        // Octal 400 is 256, one more than a byte can hold, so the text is kept rather than wrapped
        // round to 0.
        QTest::newRow("above a byte") << QByteArray("a\\400") << QByteArray("a\\400");
        QTest::newRow("lone backslash") << QByteArray("\\") << QByteArray("\\");
    }

    void decodeMountField()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, decoded);
        // The full qualification is needed because the slot has the same name and hides the
        // function inside the class. Comparing as QByteArray checks bytes, with no text conversion
        // in between.
        QCOMPARE(QByteArray::fromStdString(vantrel::linuxapi::decodeMountField(field.toStdString())), decoded);
    }

    // Control characters are shown as three-digit octal escapes so that a name stays on one line.
    // The shown form is no substitute for the path: a backslash is kept as it is, so a real tab
    // and the literal characters \011 look the same.
    void displayPath_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("tab as the table writes it") << QByteArray("/m/a\tb") << QByteArray("/m/a\\011b");
        QTest::newRow("newline as the table writes it") << QByteArray("/m/a\nb") << QByteArray("/m/a\\012b");
        QTest::newRow("carriage return") << QByteArray("/m/a\rb") << QByteArray("/m/a\\015b");
        // The upper control character: 0x7f is 127, octal 177.
        QTest::newRow("delete") << QByteArray("/m/\x7f") << QByteArray("/m/\\177");
        // The two bytes are one UTF-8 letter. Both are above 0x7f and must not be taken for
        // control characters.
        QTest::newRow("non-ASCII kept") << QByteArray("/m/\xc3\x9c") << QByteArray("/m/\xc3\x9c");
        QTest::newRow("markup kept") << QByteArray("/m/<b>x</b>") << QByteArray("/m/<b>x</b>");
        QTest::newRow("space and backslash kept") << QByteArray("/m/a b\\c") << QByteArray("/m/a b\\c");
    }

    void displayPath()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(vantrel::linuxapi::displayPath(path.toStdString())), shown);
    }

    // A line is accepted only with a numeric ID, a major:minor device, an absolute mount point,
    // the "-" separator and three fields after it. The number of optional fields before the
    // separator varies, so the later fields have to be found from the "-" and not by a fixed
    // index.
    void parseMountInfo_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("no optional fields") << QByteArray("36 35 98:0 / /mnt rw - ext3 /dev/root rw") << true;
        QTest::newRow("two optional fields")
                << QByteArray("36 35 98:0 / /mnt rw shared:1 master:2 - ext3 /dev/root rw") << true;
        // The two spaces enclose an empty source field. A splitter that merges spaces would take
        // "rw" for the source and find one field too few.
        QTest::newRow("empty source") << QByteArray("36 35 0:40 / /mnt rw - tmpfs  rw") << true;
        QTest::newRow("no separator") << QByteArray("36 35 98:0 / /mnt rw shared:1 ext3 /dev/root rw") << false;
        QTest::newRow("nothing after the separator") << QByteArray("36 35 98:0 / /mnt rw - ext3 /dev/root") << false;
        QTest::newRow("bad device") << QByteArray("36 35 98 / /mnt rw - ext3 /dev/root rw") << false;
        QTest::newRow("bad id") << QByteArray("x 35 98:0 / /mnt rw - ext3 /dev/root rw") << false;
        QTest::newRow("relative mount point") << QByteArray("36 35 98:0 / mnt rw - ext3 /dev/root rw") << false;
        QTest::newRow("empty line") << QByteArray("") << false;
    }

    void parseMountInfo()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, parsed);
        // A good root line follows the tested one, which shows that a rejected line is skipped
        // without ending the parse: 2 entries when the line is accepted, otherwise 1.
        const std::vector<MountEntry> entries = vantrel::linuxapi::parseMountInfo(line.toStdString() + "\n" + RootLine);
        QCOMPARE(entries.size(), std::size_t {parsed ? 2U : 1U});
        if (parsed)
        {
            QCOMPARE(entries.front().mountId, std::uint64_t {36});
            QCOMPARE(text(entries.front().mountPoint), QStringLiteral("/mnt"));
        }
    }

    void parsedFields()
    {
        // The input has no final newline, so the last line must be parsed without one. Escapes
        // occur in both the root and the mount point, since both fields need decoding.
        const std::vector<MountEntry> entries =
                vantrel::linuxapi::parseMountInfo("81 28 8:3 /pho\\040tos /srv/my\\040photos rw - ext4 /dev/sda3 rw");
        QCOMPARE(entries.size(), std::size_t {1});
        const MountEntry &entry = entries.front();
        QCOMPARE(entry.mountId, std::uint64_t {81});
        QCOMPARE(entry.major, std::uint32_t {8});
        QCOMPARE(entry.minor, std::uint32_t {3});
        QCOMPARE(text(entry.root), QStringLiteral("/pho tos"));
        QCOMPARE(text(entry.mountPoint), QStringLiteral("/srv/my photos"));
        QCOMPARE(text(entry.fsType), QStringLiteral("ext4"));
        QCOMPARE(text(entry.source), QStringLiteral("/dev/sda3"));
    }

    // The drives of each fixture in letter order with their type codes; sdb is a USB stick.
    void driveListing_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("drives");
        // Letters follow the table from d: on, with c: for the root. In these rows 2 is the stick,
        // 3 a fixed disk, 4 a network mount, 5 a CD and 6 a RAM disk. A plain string literal is
        // stored as a QString by Qt Test, which matches the column type.
        QTest::newRow("desktop: pseudo filesystems and system places left out")
                << "desktop.mountinfo"
                << QStringList {"c: [/]=3", "d: [/boot/efi]=3", "e: [/home]=3", "f: [/tmp]=6",
                           "g: [/run/media/user/STICK]=2", "h: [/mnt/my disk]=3", "i: [/media/ram]=6",
                           "j: [/srv/zram]=6"};
        // The last entry is the counterpart to the others: a FUSE mount with nothing to mark it as
        // remote gets 0, not 4.
        QTest::newRow("network") << "network.mountinfo"
                                 << QStringList {"c: [/]=3", "d: [/net/nfs]=4", "e: [/net/cifs]=4", "f: [/net/ssh]=4",
                                            "g: [/net/cloud]=4", "h: [/net/plan9]=4", "i: [/net/oldnfs]=4",
                                            "j: [/net/fuse-by-host]=4", "k: [/net/smb-by-source]=4",
                                            "l: [/local/fuse]=0"};
        QTest::newRow("cd") << "cdrom.mountinfo"
                            << QStringList {"c: [/]=3", "d: [/media/cdrom]=5", "e: [/media/dvd]=5",
                                       "f: [/media/disc]=5", "g: [/mnt/image]=5"};
        QTest::newRow("bind mounts and the same filesystem twice")
                << "bind.mountinfo"
                << QStringList {"c: [/]=3", "d: [/data]=3", "e: [/srv/photos]=3", "f: [/media/stick]=2",
                           "g: [/mnt/stacked]=2"};
        QTest::newRow("container: overlay root") << "container.mountinfo" << QStringList {"c: [/]=3", "d: [/work]=3"};
        // DriveLetters supplies c: for "/" itself when the table has no such line, so other places
        // still start at d:.
        QTest::newRow("chroot: no root in the table") << "chroot.mountinfo" << QStringList {"c: [/]=3", "d: [/home]=3"};
        // Entries carry the display form: a tab appears as \011, while brackets, markup and
        // backslashes stay as they are. The long path is taken from the fixture instead of being
        // repeated here.
        QTest::newRow("odd names") << "odd.mountinfo"
                                   << QStringList {"c: [/]=3", "d: [/media/my stick]=6", "e: [/media/[brackets]]=6",
                                              QString::fromUtf8("f: [/media/Über Straße]=6"), "g: [/media/<b>x</b>]=6",
                                              "h: [/media/tab\\011here]=6", "i: [/media/new\\012line]=6",
                                              "j: [/media/back\\slash]=6", "k: [" + longPath() + "]=6"};
    }

    void driveListing()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, drives);
        DriveLetters letters(onStick);
        // The leading :: is needed because QFETCH has just declared a local variable named
        // fixture, which hides the function.
        letters.update(vantrel::linuxapi::parseMountInfo(::fixture(fixture)));
        QCOMPARE(listing(letters), drives);
    }

    // The stored mount point keeps the real bytes, because system calls need the true path; only
    // the listed entry is escaped. The capital 'I' shows that the lookup ignores case, and the
    // size of 4000 shows that nothing is shortened.
    void mountPointForCalls()
    {
        DriveLetters letters;
        letters.update(vantrel::linuxapi::parseMountInfo(fixture("odd.mountinfo")));
        QCOMPARE(text(letters.drive('h')->mount.mountPoint), QStringLiteral("/media/tab\there"));
        QCOMPARE(text(letters.drive('I')->mount.mountPoint), QStringLiteral("/media/new\nline"));
        QCOMPARE(letters.drive('k')->mount.mountPoint.size(), std::size_t {4000});
    }

    // The predicate counts its own calls. Three updates with one table must give 4 calls and not
    // 12, so the answer for a device has to be kept between updates.
    void removableAskedOncePerDevice()
    {
        int asked = 0;
        DriveLetters letters([&](const MountEntry &entry) {
            ++asked;
            return onStick(entry);
        });
        const std::vector<MountEntry> table = vantrel::linuxapi::parseMountInfo(fixture("desktop.mountinfo"));
        for (int update = 0; update < 3; ++update)
            letters.update(table);
        // /boot/efi, /home, the stick and /mnt/my disk: the block devices that are no CD or RAM disk.
        QCOMPARE(asked, 4);
    }

    // Follows one object through four tables. A letter belongs to a mount point, not to a
    // filesystem or a position in the table, and stays reserved after the place is unmounted.
    void lettersStayWithTheirPlaces()
    {
        const std::string a = tmpfsLine(40, "/media/a");
        const std::string b = tmpfsLine(41, "/media/b");
        DriveLetters letters;
        letters.update(vantrel::linuxapi::parseMountInfo(RootLine + a + b));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(listing(letters), (QStringList {"c: [/]=3", "d: [/media/a]=6", "e: [/media/b]=6"}));

        // /media/a unmounted: it leaves the list unless it is the selected drive.
        letters.update(vantrel::linuxapi::parseMountInfo(RootLine + b));
        QCOMPARE(listing(letters), (QStringList {"c: [/]=3", "e: [/media/b]=6"}));
        // Naming 'd' as selected brings its entry back at index 1, right after c:.
        QCOMPARE(text(letters.entries('d').at(1)), QStringLiteral("d: [/media/a]"));
        // The drive is still found while its letter is reserved, so callers must check mounted as
        // well as the pointer.
        QVERIFY(!letters.drive('d')->mounted);

        // A new place does not take the reserved letter.
        letters.update(vantrel::linuxapi::parseMountInfo(RootLine + tmpfsLine(42, "/media/c") + b));
        // /media/c stands before /media/b in this table but gets f:, since d: is reserved and e:
        // is in use.
        QCOMPARE(listing(letters), (QStringList {"c: [/]=3", "e: [/media/b]=6", "f: [/media/c]=6"}));

        // Mounted again, as another filesystem: the old letter comes back.
        const std::string again = "50 28 8:33 / /media/a rw - ext4 /dev/sdc1 rw\n";
        letters.update(vantrel::linuxapi::parseMountInfo(RootLine + b + tmpfsLine(42, "/media/c") + again));
        // The type changes from 6 to 3 with the letter unchanged: the place decides the letter,
        // and the current mount decides everything else.
        QCOMPARE(listing(letters), (QStringList {"c: [/]=3", "d: [/media/a]=3", "e: [/media/b]=6", "f: [/media/c]=6"}));
        QCOMPARE(letters.drive('d')->mount.mountId, std::uint64_t {50});
    }

    // Every letter taken: the letter of the place unmounted longest ago goes to a new drive.
    void moreMountsThanLetters()
    {
        // The root and 30 mounts compete for the 24 letters c: to z:. The mounts get 23 of them,
        // so /m/100 is d:, /m/122 is z:, and /m/123 to /m/129 have none.
        std::string table = RootLine;
        for (int i = 0; i < 30; ++i)
            table += tmpfsLine(100 + i, "/m/" + std::to_string(100 + i));
        DriveLetters letters;
        letters.update(vantrel::linuxapi::parseMountInfo(table));
        const std::vector<std::string> entries = letters.entries(0);
        QCOMPARE(entries.size(), std::size_t {24});
        QCOMPARE(text(entries.back()), QStringLiteral("z: [/m/122]"));

        // The new line takes the exact position of the old one. Only d: becomes free, and /m/new
        // comes before the waiting /m/123 in the table, so it gets the letter.
        table.replace(table.find(tmpfsLine(100, "/m/100")), tmpfsLine(100, "/m/100").size(), tmpfsLine(200, "/m/new"));
        letters.update(vantrel::linuxapi::parseMountInfo(table));
        const QStringList shown = listing(letters);
        QCOMPARE(shown.size(), 24);
        QCOMPARE(shown.at(1), QStringLiteral("d: [/m/new]=6"));
        QVERIFY(!shown.join(' ').contains("/m/123"));
    }

    // Fills d: to z: with 23 places, so that line i has the letter i steps after d: and each later
    // newcomer can only get a letter taken from an unmounted place.
    void lettersOfPlacesGoneLongestAreReused()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < 23; ++i)
            lines.push_back(tmpfsLine(100 + i, "/m/" + std::to_string(i)));
        // Builds the table without the lines at the given indexes and puts the extra lines last,
        // so the places that remain keep their relative order.
        const auto tableOf = [&](std::initializer_list<int> without, const std::string &more = {}) {
            std::string table = RootLine;
            for (std::size_t i = 0; i < lines.size(); ++i)
            {
                if (std::find(without.begin(), without.end(), static_cast<int>(i)) == without.end())
                    table += lines[i];
            }
            return vantrel::linuxapi::parseMountInfo(table + more);
        };
        DriveLetters letters;
        letters.update(tableOf({}));
        QCOMPARE(letters.drive('g')->mount.mountPoint, std::string("/m/3"));
        // /m/3 (g:) goes first, then /m/1 (e:), then /m/2 (f:).
        letters.update(tableOf({3}));
        // One place leaves per update because the order of leaving is learned from successive
        // tables; dropping all three at once would leave nothing to tell them apart.
        letters.update(tableOf({3, 1}));
        letters.update(tableOf({3, 1, 2}));
        // g: is the watched drive's: it stays with /m/3, and e: and f: go, in that order.
        letters.update(tableOf({3, 1, 2}, tmpfsLine(200, "/x") + tmpfsLine(201, "/y") + tmpfsLine(202, "/z")), 'g');
        // Three newcomers meet two usable letters. g: has been free longest but is held by the
        // second argument of update, so /x gets e:, /y gets f: and /z gets none.
        QCOMPARE(letters.drive('e')->mount.mountPoint, std::string("/x"));
        QCOMPARE(letters.drive('f')->mount.mountPoint, std::string("/y"));
        QCOMPARE(letters.drive('g')->mount.mountPoint, std::string("/m/3"));
        QVERIFY(!listing(letters, 'g').join(' ').contains("/z"));
        // Index 4 is g: because c:, d:, e: and f: are all listed before it.
        QCOMPARE(text(letters.entries('g').at(4)), QStringLiteral("g: [/m/3]"));
        // A place mounted again while it has its letter takes it back.
        letters.update(tableOf({1, 2}, tmpfsLine(200, "/x") + tmpfsLine(201, "/y")), 'g');
        QVERIFY(letters.drive('g')->mounted);
    }

    void startDriveGetsALetterFirst_data()
    {
        QTest::addColumn<int>("mounts");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("itsEntry");
        // /m/129 is the last of 30 mounts and would get no letter by table order. The start
        // directory lies inside it, not at its mount point, so the drive has to be found by path.
        QTest::newRow("letters run short") << 30 << "/m/129/work"
                                           << "d: [/m/129]";
        // With letters to spare the start directory changes nothing: /m/100 to /m/102 take d: to
        // f:, and /m/103 gets g: in its turn.
        QTest::newRow("enough letters: the table's order") << 5 << "/m/103"
                                                           << "g: [/m/103]";
    }

    void startDriveGetsALetterFirst()
    {
        QFETCH(int, mounts);
        QFETCH(QString, start);
        QFETCH(QString, itsEntry);
        std::string table = RootLine;
        for (int i = 0; i < mounts; ++i)
            table += tmpfsLine(100 + i, "/m/" + std::to_string(100 + i));
        DriveLetters letters;
        // Must come before the first update, since that is when the letters are handed out.
        letters.setStartDirectory(start.toStdString());
        letters.update(vantrel::linuxapi::parseMountInfo(table));
        QVERIFY(texts(letters.entries(0)).contains(itsEntry));
        QCOMPARE(letters.driveOfPath(start.toStdString()), itsEntry.front().toLatin1());
        // The root counts as one entry: 5 mounts give 6, while 30 give 31, cut to the 24 letters.
        QCOMPARE(letters.entries(0).size(), std::size_t(std::min(mounts + 1, 24)));
    }

    // Another mount of a listed filesystem never moves or hides its drive: one entry per
    // filesystem, at the place it was listed first while that mount stays.
    void otherMountsOfAFilesystem_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("then");
        QTest::addColumn<QStringList>("drives");
        // Two lines describe the same filesystem when both device and root match, as here with
        // 0:50 and "/", although the mount IDs differ. The line for /p shares device 8:33 but has
        // the root /photos, which makes it a separate drive.
        const QString watched = "50 28 0:50 / /media/watched rw - tmpfs tmpfs rw";
        const QString bound = "51 28 0:50 / /w rw - tmpfs tmpfs rw";
        const QString disk = "60 28 8:33 / /media/usbdisk rw - ext4 /dev/sdc1 rw";
        const QString again = "61 28 8:33 / /u rw - ext4 /dev/sdc1 rw";
        const QString part = "62 28 8:33 /photos /p rw - ext4 /dev/sdc1 rw";
        QTest::newRow("bound at a shorter place after start")
                << "/media/watched" << QStringList {watched} << QStringList {watched, bound}
                << QStringList {"c: [/]=3", "d: [/media/watched]=6"};
        QTest::newRow("the device mounted again at a shorter place after start")
                << "/media/usbdisk" << QStringList {disk} << QStringList {disk, again}
                << QStringList {"c: [/]=3", "d: [/media/usbdisk]=3"};
        // Both mounts are there from the first update, so neither was listed earlier. The start
        // directory decides for the longer place; the next row starts in "/" and gets the shorter
        // one.
        QTest::newRow("bound before start, started in the longer place")
                << "/media/watched" << QStringList {watched, bound} << QStringList {watched, bound}
                << QStringList {"c: [/]=3", "d: [/media/watched]=6"};
        QTest::newRow("bound before start, started elsewhere: the shorter place")
                << "/" << QStringList {watched, bound} << QStringList {watched, bound}
                << QStringList {"c: [/]=3", "d: [/w]=6"};
        // /w gets e: and not d:, because d: stays reserved for /media/watched after that mount is
        // gone.
        QTest::newRow("the mount listed goes: the other is listed")
                << "/media/watched" << QStringList {watched, bound} << QStringList {bound}
                << QStringList {"c: [/]=3", "e: [/w]=6"};
        QTest::newRow("a folder of it mounted elsewhere is a drive of its own")
                << "/media/usbdisk" << QStringList {disk} << QStringList {disk, part}
                << QStringList {"c: [/]=3", "d: [/media/usbdisk]=3", "e: [/p]=3"};
    }

    void otherMountsOfAFilesystem()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, first);
        QFETCH(QStringList, then);
        QFETCH(QStringList, drives);
        const auto table = [](const QStringList &lines) {
            return vantrel::linuxapi::parseMountInfo(RootLine + lines.join('\n').toStdString() + '\n');
        };
        DriveLetters letters;
        letters.setStartDirectory(start.toStdString());
        letters.update(table(first));
        // When both tables are the same, this second update checks that the choice made in the
        // first one is stable.
        letters.update(table(then));
        QCOMPARE(listing(letters), drives);
    }

    // The drive with the longest mount point containing the path wins, and c: takes whatever no
    // other drive contains.
    void driveOfPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("letter");
        QTest::newRow("inside a drive") << "/home/user/docs"
                                        << "e";
        QTest::newRow("the mount point itself") << "/home"
                                                << "e";
        // Places that are left out of the list get no letter, so their paths belong to the nearest
        // listed drive above, here the root.
        QTest::newRow("a left-out mount falls to the drive above") << "/run/user/1000/doc"
                                                                   << "c";
        // A match must end at a slash or at the end of the path; comparing characters alone would
        // put /homework on e:, the drive of /home.
        QTest::newRow("a longer name is no prefix") << "/homework"
                                                    << "c";
        QTest::newRow("mount point with a space") << "/mnt/my disk/sub"
                                                  << "h";
        QTest::newRow("root") << "/"
                              << "c";
    }

    void driveOfPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, letter);
        DriveLetters letters;
        letters.update(vantrel::linuxapi::parseMountInfo(fixture("desktop.mountinfo")));
        QCOMPARE(QString(QChar::fromLatin1(letters.driveOfPath(path.toStdString()))), letter);
    }

    // A sysfs tree made for the test: a USB stick, a SATA disk, a card reader with removable
    // media and an encrypted volume on the stick.
    void hotPluggableFromSysfs_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("hotPluggable");
        // The stick's own removable flag is 0 in the tree, so a true result has to come from its
        // place below a USB device.
        QTest::newRow("partition of a USB disk") << "8:17" << true;
        QTest::newRow("partition of a SATA disk") << "8:1" << false;
        QTest::newRow("removable media") << "179:0" << true;
        // dm-0 is a virtual device with the flag 0; only its slaves entry leads to the USB
        // partition.
        QTest::newRow("mapped device on the USB disk") << "253:0" << true;
        // Nothing in the tree is linked as 9:9, and a device that cannot be looked up counts as
        // not hot-pluggable.
        QTest::newRow("unknown device") << "9:9" << false;
    }

    void hotPluggableFromSysfs()
    {
        QFETCH(QString, device);
        QFETCH(bool, hotPluggable);
        // Each row gets a fresh tree, which is deleted when the slot returns.
        QTemporaryDir sys;
        QVERIFY(sys.isValid());
        const QDir root(sys.path());
        // QVERIFY contains a bare return, so lambdas that use it must return void.
        const auto makeDevice = [&](const QString &path, const char *removable) {
            QVERIFY(root.mkpath(path));
            QFile file(root.filePath(path + "/removable"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(removable);
        };
        // The partition file stays empty: it marks the directory as a partition, which has no
        // removable file of its own and depends on its parent disk for that.
        const auto makePartition = [&](const QString &path) {
            QVERIFY(root.mkpath(path));
            QFile file(root.filePath(path + "/partition"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        };
        const auto link = [&](const QString &target, const QString &name) {
            QVERIFY(QFile::link(root.filePath(target), root.filePath(name)));
        };
        const QString stick = "devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host6/block/sdb";
        const QString disk = "devices/pci0000:00/0000:00:17.0/ata1/host0/block/sda";
        const QString card = "devices/pci0000:00/0000:00:1e.6/mmc_host/mmc0/block/mmcblk0";
        makeDevice(stick, "0\n");
        makePartition(stick + "/sdb1");
        makeDevice(disk, "0\n");
        makePartition(disk + "/sda1");
        makeDevice(card, "1\n");
        makeDevice("devices/virtual/block/dm-0", "0\n");
        // Directories that will hold links are made first, because creating a link does not create
        // its parent directory.
        QVERIFY(root.mkpath("devices/virtual/block/dm-0/slaves"));
        QVERIFY(root.mkpath("dev/block"));
        // The link name is the device number as major:minor, the only key the lookup has to get
        // from a mount entry to the device's directory.
        link(stick + "/sdb1", "dev/block/8:17");
        link(disk + "/sda1", "dev/block/8:1");
        link(card, "dev/block/179:0");
        link("devices/virtual/block/dm-0", "dev/block/253:0");
        link(stick + "/sdb1", "devices/virtual/block/dm-0/slaves/sdb1");

        MountEntry entry;
        // "8:17" splits into major 8 and minor 17. No other field is filled in, so the answer has
        // to come from the device number alone.
        entry.major = device.section(':', 0, 0).toUInt();
        entry.minor = device.section(':', 1, 1).toUInt();
        QCOMPARE(isHotPluggable(entry, sys.path().toStdString()), hotPluggable);
    }

    // An empty optional means there is nothing new to parse. The first call returns the whole
    // table and the next one nothing, which lets a caller poll without parsing the same text
    // again.
    void mountInfoFileReadsOnlyAfterAChange()
    {
        MountInfoFile live;
        const std::optional<std::string> first = live.readIfChanged();
        QVERIFY(first.has_value());
        QVERIFY(!vantrel::linuxapi::parseMountInfo(*first).empty());
        QVERIFY(!live.readIfChanged().has_value());

        MountInfoFile fixed(VANTREL_FIXTURES "/cdrom.mountinfo");
        // An ordinary file works as the source too, and its first read returns the complete
        // contents.
        QCOMPARE(fixed.readIfChanged(), std::optional<std::string>(fixture("cdrom.mountinfo")));

        MountInfoFile missing(VANTREL_FIXTURES "/no-such.mountinfo");
        // A file that cannot be read gives the same empty result as an unchanged one, so callers
        // cannot tell the two apart by this value.
        QVERIFY(!missing.readIfChanged().has_value());
    }

private:
    // Kept out of the private slots so that Qt Test does not run it as a test. It takes the last
    // entry, so the long path must stay on the last line of the odd-names fixture.
    static QString longPath()
    {
        return text(vantrel::linuxapi::parseMountInfo(fixture("odd.mountinfo")).back().mountPoint);
    }
};

// Starts a core application without a GUI, so no display is needed. The moc include after it is
// required because a Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestMountTable)
#include "tst_mount_table.moc"
