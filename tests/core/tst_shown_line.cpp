// The free-space line as the windows show it: the current directory, which comes from outside,
// in a direction isolate unless it is a drive root; what other windows read of the line stays
// plain.

#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "measure/free_space.h"
#include "measure/shown_line.h"
#include "support/fake_system.h"
#include "support/running_program.h"

using namespace vantrel;

namespace
{
    // One line and the three parts it must split into. A line with no directory to find keeps its
    // whole text in `before` and leaves the other two empty, as "Vantrel - Setup" does.
    struct SplitCase
    {
        // Becomes part of the test's name, so it must be unique in the table and hold only
        // letters, digits and underscores.
        const char *name;
        const char *line;
        const char *before;
        const char *directory;
        const char *after;
        bool isolated = true;   // the shown line has the directory in an isolate
    };

    class Split : public testing::TestWithParam<SplitCase>
    { };

    // Checks the split and then the shown line built from the same text, so each row covers both
    // functions.
    TEST_P(Split, FindsTheDirectory)
    {
        const SplitCase &row = GetParam();
        const measure::LineParts parts = measure::splitFreeSpaceLine(row.line);
        EXPECT_EQ(parts.before, row.before);
        EXPECT_EQ(parts.directory, row.directory);
        EXPECT_EQ(parts.after, row.after);
        const std::string shown = measure::shownLine(row.line);
        // An empty `after` marks a line that was not split, which must come back unchanged. Such
        // rows can leave `isolated` at its default, as the flag counts only once a directory was
        // found.
        if (parts.after.empty() || !row.isolated)
            EXPECT_EQ(shown, row.line);
        else
            EXPECT_EQ(shown, std::string {row.before} + "\u2068" + row.directory + "\u2069" + row.after);
    }

    // "RAM Disk" holds a space itself, so a split at the first space after "Free on " would give
    // "Disk /tmp/vt" as the directory.
    INSTANTIATE_TEST_SUITE_P(Lines, Split,
            testing::Values(SplitCase {"windows_root", "Free on Fixed C:\\ = 97.66 MB", "Free on Fixed ", "C:\\",
                                    " = 97.66 MB", false},
                    SplitCase {"lower_case_root", "Free on Remote h:\\ = 5. MB", "Free on Remote ", "h:\\", " = 5. MB",
                            false},
                    // Only a drive root goes without: a folder below it, or a name like one, not.
                    SplitCase {"folder_below_a_root", "Free on Fixed C:\\a = 5. MB", "Free on Fixed ", "C:\\a",
                            " = 5. MB"},
                    SplitCase {"root_of_no_letter", "Free on Fixed 1:\\ = 5. MB", "Free on Fixed ", "1:\\", " = 5. MB"},
                    SplitCase {"word_of_two_words", "Free on RAM Disk /tmp/vt = 1. MB", "Free on RAM Disk ", "/tmp/vt",
                            " = 1. MB"},
                    // The figure holds no " = ", so the last one ends the directory.
                    SplitCase {"directory_with_an_equals_sign", "Free on Remote /a = b = 1,024  KB", "Free on Remote ",
                            "/a = b", " = 1,024  KB"},
                    SplitCase {"hebrew_directory", "Free on Removable /media/\u05e9\u05dc\u05d5\u05dd = 5. MB",
                            "Free on Removable ", "/media/\u05e9\u05dc\u05d5\u05dd", " = 5. MB"},
                    SplitCase {"right_to_left_override", "Free on Fixed /mnt/\u202eab = 12. MB", "Free on Fixed ",
                            "/mnt/\u202eab", " = 12. MB"},
                    SplitCase {
                            "cd_rom_message", "There are no space on CD-ROM", "There are no space on CD-ROM", "", ""},
                    SplitCase {"first_title", "Vantrel - Setup", "Vantrel - Setup", "", ""},
                    SplitCase {"unknown_word", "Free on Floppy /a = 1. MB", "Free on Floppy /a = 1. MB", "", ""}),
            [](const testing::TestParamInfo<SplitCase> &info) { return std::string {info.param.name}; });

    // Every word that names a kind of drive is found, whatever the directory holds.
    class EveryDriveWord : public testing::TestWithParam<std::uint32_t>
    { };

    // The line comes from the measuring code rather than a literal, so a drive word that the
    // measuring writes and the splitter does not know fails here.
    TEST_P(EveryDriveWord, LeavesTheDirectoryWhole)
    {
        test::FakeSystem system;
        test::FakeDrive drive;
        drive.type = GetParam();
        // Holds the same " = " that stands before the figure: a split at the first one would give
        // "/media/x".
        drive.root = "/media/x = y";
        system.addDrive('c', drive);
        const measure::Measurement result =
                measure::measureFreeSpace(measure::Unit::MegaBytes, "c:", system, measure::Separators {",", "."});
        // Stops the test here if no line was measured, as the split would then say nothing about
        // the drive word.
        ASSERT_EQ(result.outcome, measure::Measurement::Outcome::Line);
        EXPECT_EQ(measure::splitFreeSpaceLine(result.line).directory, "/media/x = y") << result.line;
    }

    INSTANTIATE_TEST_SUITE_P(Kinds, EveryDriveWord,
            testing::Values(winapi::DRIVE_REMOVABLE, winapi::DRIVE_FIXED, winapi::DRIVE_REMOTE, winapi::DRIVE_RAMDISK,
                    winapi::DRIVE_UNKNOWN));

    // Follows a directory through the running program: the caption keeps the plain line, while the
    // title has the isolate around the directory.
    TEST(ShownLine, OnlyTheSetupWindowsTitleGetsTheIsolate)
    {
        test::FakeDrive drive;
        // U+202E turns the text after it right to left. Without an isolate to end its effect, it
        // would also reorder the " = 97.66 MB" that follows.
        drive.root = "/media/\u202eab";
        test::RunningProgram running(drive);
        // The timers run on the test clock, so time has to be moved on before a measured line
        // appears; 1010 ms goes just past the first one-second synchronisation.
        running.advance(1010);
        const test::FakeForm *main = running.toolkit.form("Main");
        EXPECT_EQ(main->caption(), "Free on Fixed /media/\u202eab = 97.66 MB");
        EXPECT_EQ(main->title(), "Free on Fixed \u2068/media/\u202eab\u2069 = 97.66 MB");
    }

    struct ShorteningCase
    {
        const char *name;
        const char *text;
        std::size_t kept;
        const char *shortened;
    };

    class MiddleShortening : public testing::TestWithParam<ShorteningCase>
    { };

    // Whole characters from both ends, one more at the front when odd, never a byte of a
    // character cut off.
    TEST_P(MiddleShortening, KeepsWholeCharactersFromBothEnds)
    {
        const ShorteningCase &row = GetParam();
        EXPECT_EQ(measure::middleShortened(row.text, row.kept), row.shortened);
    }

    // Each row keeps fewer characters than its text has, so every result holds the ellipsis, even
    // with 0 kept.
    INSTANTIATE_TEST_SUITE_P(Texts, MiddleShortening,
            testing::Values(ShorteningCase {"even", "/media/alice", 4, "/m\u2026ce"},
                    ShorteningCase {"odd", "/media/alice", 5, "/me\u2026ce"},
                    ShorteningCase {"one", "/media/alice", 1, "/\u2026"},
                    ShorteningCase {"none", "/media/alice", 0, "\u2026"},
                    ShorteningCase {"two_byte_letters", "\u00e4\u00f6\u00fc\u00df", 2, "\u00e4\u2026\u00df"},
                    ShorteningCase {"four_byte_letters", "\U0001F600ab\U0001F601", 3, "\U0001F600a\u2026\U0001F601"}),
            [](const testing::TestParamInfo<ShorteningCase> &info) { return std::string {info.param.name}; });

    TEST(MiddleShortening, CountsCharactersNotBytes)
    {
        EXPECT_EQ(measure::characterCount(""), 0U);
        EXPECT_EQ(measure::characterCount("/media"), 6U);
        // In UTF-8 these take 2, 3 and 4 bytes, so a count of bytes would give 9.
        EXPECT_EQ(measure::characterCount("\u00e4\u2026\U0001F600"), 3U);
    }
}
