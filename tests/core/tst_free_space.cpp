// One measuring tick on the fake system: the line of each unit, the drive's word, CD-ROM
// drives, failures, large drives and the drive it leaves current.

#include <string>

#include <gtest/gtest.h>

#include "measure/drive_type.h"
#include "measure/free_space.h"
#include "support/fake_system.h"

using namespace vantrel;

namespace
{
    // Thousands separator first, then the decimal one. Passing them in keeps the expected lines
    // independent of the machine's regional settings.
    const measure::Separators English {",", "."};

    // The full line expected for one unit on the fake's default drive, a fixed one with
    // 102,400,000 bytes free.
    struct LineCase
    {
        const char *name;
        measure::Unit unit;
        const char *line;
    };

    class LineForEachUnit : public testing::TestWithParam<LineCase>
    { };

    TEST_P(LineForEachUnit, TickWritesTheUnitsLine)
    {
        test::FakeSystem system;
        system.addDrive('c');
        const measure::Measurement result = measure::measureFreeSpace(GetParam().unit, "c: [System]", system, English);
        EXPECT_EQ(result.line, GetParam().line);
    }

    // Bytes and kilobytes show two spaces before the unit because their figure already ends in
    // one; the megabyte figure does not, so its line has a single space.
    INSTANTIATE_TEST_SUITE_P(Units, LineForEachUnit,
            testing::Values(LineCase {"bytes", measure::Unit::Bytes, "Free on Fixed C:\\ = 102,400,000  B"},
                    LineCase {"kilobytes", measure::Unit::KiloBytes, "Free on Fixed C:\\ = 100,000  KB"},
                    LineCase {"megabytes", measure::Unit::MegaBytes, "Free on Fixed C:\\ = 97.66 MB"}),
            [](const testing::TestParamInfo<LineCase> &info) { return std::string {info.param.name}; });

    // A drive type code, the entry as it stands in the drive list and the word expected for it.
    struct WordCase
    {
        const char *name;
        std::uint32_t type;
        const char *entry;
        const char *word;
    };

    // The class has the same name as the function under test, so the calls in the test need the
    // measure prefix to reach the function.
    class DriveTypeName : public testing::TestWithParam<WordCase>
    { };

    TEST_P(DriveTypeName, NamesTheKindOfDrive)
    {
        const WordCase &row = GetParam();
        test::FakeSystem system;
        test::FakeDrive drive;
        drive.type = row.type;
        // The drive is filed under the first letter of the entry, so each row asks about a drive
        // that really exists in the fake.
        system.addDrive(row.entry[0], drive);
        EXPECT_EQ(measure::DriveTypeName(row.entry, system), row.word);
        // Only the letter and the colon reach the system: the bare letter gives the same word.
        EXPECT_EQ(measure::DriveTypeName(std::string(row.entry, 2), system), row.word);
        // No drive was added under this letter, and that gives a word as well, not a failure.
        EXPECT_EQ(measure::DriveTypeName("z:", system), "Unknown");
    }

    // The last three rows share one word: the type that is unknown, the one without a root
    // directory and 7, which lies just past the highest Windows code, 6 for a RAM disk.
    INSTANTIATE_TEST_SUITE_P(Types, DriveTypeName,
            testing::Values(WordCase {"removable", winapi::DRIVE_REMOVABLE, "a:", "Removable"},
                    WordCase {"fixed", winapi::DRIVE_FIXED, "c: [/]", "Fixed"},
                    WordCase {"remote", winapi::DRIVE_REMOTE, "h: [//server/share]", "Remote"},
                    WordCase {"cd_rom", winapi::DRIVE_CDROM, "e: [/media/cdrom]", "CD-ROM"},
                    WordCase {"ram_disk", winapi::DRIVE_RAMDISK, "d: [/tmp]", "RAM Disk"},
                    WordCase {"unknown", winapi::DRIVE_UNKNOWN, "f:", "Unknown"},
                    WordCase {"no_root_directory", winapi::DRIVE_NO_ROOT_DIR, "g:", "Unknown"},
                    WordCase {"code_out_of_range", 7, "i:", "Unknown"}),
            [](const testing::TestParamInfo<WordCase> &info) { return std::string {info.param.name}; });

    // The message that takes the place of a figure for a CD-ROM drive.
    struct CdRomCase
    {
        const char *name;
        measure::Unit unit;
        const char *message;
    };

    class CdRom : public testing::TestWithParam<CdRomCase>
    { };

    TEST_P(CdRom, IsNotMeasured)
    {
        const CdRomCase &row = GetParam();
        test::FakeSystem system;
        test::FakeDrive disc;
        disc.type = winapi::DRIVE_CDROM;
        system.addDrive('e', disc);
        const measure::Measurement result = measure::measureFreeSpace(row.unit, "e:", system, English);
        // A CD-ROM drive is not an error: the outcome is a line like that of other drives, only
        // with a fixed message.
        EXPECT_EQ(result.outcome, measure::Measurement::Outcome::Line);
        EXPECT_EQ(result.line, row.message);
        // Proves that the type is tested before the free space query, which is not made at all.
        EXPECT_EQ(system.calls.getDiskFreeSpace, 0);

        // Without a disc the drive is not ready: the change of drive fails before the word is asked.
        system.drive('e').changeStatus = winapi::CallStatus::Failed;
        EXPECT_EQ(measure::measureFreeSpace(row.unit, "e:", system, English).outcome,
                measure::Measurement::Outcome::Failed);
    }

    // The megabyte message leaves out the word "free", so the three units cannot share one text.
    INSTANTIATE_TEST_SUITE_P(Units, CdRom,
            testing::Values(CdRomCase {"bytes", measure::Unit::Bytes, "There are no free space on CD-ROM"},
                    CdRomCase {"kilobytes", measure::Unit::KiloBytes, "There are no free space on CD-ROM"},
                    CdRomCase {"megabytes", measure::Unit::MegaBytes, "There are no space on CD-ROM"}),
            [](const testing::TestParamInfo<CdRomCase> &info) { return std::string {info.param.name}; });

    // One way for a tick to fail, set by the drive's answers or by the entry.
    struct FailureCase
    {
        const char *name;
        winapi::CallStatus changeStatus;
        bool queryFails;
        const char *entry;
        measure::Measurement::Outcome outcome;
    };

    class Failures : public testing::TestWithParam<FailureCase>
    { };

    TEST_P(Failures, TakeTheErrorPath)
    {
        const FailureCase &row = GetParam();
        test::FakeSystem system;
        test::FakeDrive diskette;
        diskette.type = winapi::DRIVE_REMOVABLE;
        diskette.changeStatus = row.changeStatus;
        diskette.queryFails = row.queryFails;
        system.addDrive('a', diskette);
        const measure::Measurement result = measure::measureFreeSpace(measure::Unit::Bytes, row.entry, system, English);
        EXPECT_EQ(result.outcome, row.outcome);
        // A failed tick leaves no text behind, so a caller has to look at the outcome before it
        // uses the line.
        EXPECT_TRUE(result.line.empty());
    }

    using Outcome = measure::Measurement::Outcome;
    // The first two rows fail in the drive, at the change and at the query. In the last two the
    // drive a: is in order and the entry is at fault: empty, or a letter that has no drive.
    INSTANTIATE_TEST_SUITE_P(Cases, Failures,
            testing::Values(FailureCase {"drive_not_ready", winapi::CallStatus::Failed, false, "a:", Outcome::Failed},
                    FailureCase {"failed_free_space_query", winapi::CallStatus::Ok, true, "a:", Outcome::Failed},
                    FailureCase {"no_drive_selected", winapi::CallStatus::Ok, false, "", Outcome::Failed},
                    FailureCase {"letter_without_a_drive", winapi::CallStatus::Ok, false, "q:", Outcome::Failed}),
            [](const testing::TestParamInfo<FailureCase> &info) { return std::string {info.param.name}; });

    TEST(FreeSpace, LargeDrivesAreMeasured)
    {
        // 100 GiB free: far beyond what a 32-bit product holds.
        test::FakeSystem system;
        test::FakeDrive disk;
        disk.sectorsPerCluster = 8;
        disk.bytesPerSector = 512;
        // 26214400 clusters x 8 sectors x 512 bytes = 107,374,182,400 bytes, which is 102,400 MB
        // exactly, so the megabyte figure ends in a bare point.
        disk.freeClusters = 26214400;
        system.addDrive('c', disk);
        EXPECT_EQ(measure::measureFreeSpace(measure::Unit::MegaBytes, "c:", system, English).line,
                "Free on Fixed C:\\ = 102,400. MB");
        EXPECT_EQ(measure::measureFreeSpace(measure::Unit::Bytes, "c:", system, English).line,
                "Free on Fixed C:\\ = 107,374,182,400  B");

        // A product beyond 64 bits cannot be shown truthfully: the tick fails.
        disk.sectorsPerCluster = 0xFFFFFFFFU;
        disk.bytesPerSector = 0xFFFFFFFFU;
        // Two of these factors still fit in 64 bits, as their product is 2^64 - 2^33 + 1; only the
        // third goes past the limit. A check on the first multiplication alone would miss it.
        disk.freeClusters = 0xFFFFFFFFU;
        // Added again under the same letter, so that the next tick measures the changed values.
        system.addDrive('c', disk);
        EXPECT_EQ(measure::measureFreeSpace(measure::Unit::Bytes, "c:", system, English).outcome,
                measure::Measurement::Outcome::Failed);
    }

    // Measuring changes the current drive and does not change it back; callers must expect the
    // measured drive to be current afterwards.
    TEST(FreeSpace, LeavesTheMeasuredDriveCurrent)
    {
        test::FakeSystem system;
        system.addDrive('c');
        test::FakeDrive ram;
        ram.type = winapi::DRIVE_RAMDISK;
        ram.root = "/tmp";
        system.addDrive('d', ram);
        const measure::Measurement result =
                measure::measureFreeSpace(measure::Unit::MegaBytes, "d: [/tmp]", system, English);
        // The line shows the drive's root, here /tmp, where a drive without a set root gives its
        // letter as C:\. The text in brackets in the entry is not its source, as "c: [System]"
        // above shows.
        EXPECT_EQ(result.line, "Free on RAM Disk /tmp = 97.66 MB");
        EXPECT_EQ(system.currentDrive(), 'd');
        // The word is asked twice a tick: once for the CD-ROM test, once for the line.
        EXPECT_EQ(system.calls.getDriveType, 2);
    }
}
